/*
 * Destroys views by type name, an empty name matching every view; all are gathered first, so the
 * walk over the roots ends before the first Destroy.
 */
#include "core/Scenes.h"

#include "core/GameMgr.h"

void Scenes::DestroyViewsExcept(const std::string& typeName) {
    eng::World* w = gameObject()->world();
    std::vector<BaseScene*> views;
    for (eng::GameObject* root : w->Roots())
        for (BaseScene* v : root->GetComponentsInChildren<BaseScene>(true)) views.push_back(v);
    for (BaseScene* v : views)
        if (typeName.empty() || v->TypeName() != typeName) w->Destroy(v->gameObject());
}

void Scenes::RestartScenes() {
    DisableAllScenes();
    if (GameMgr* mgr = Singleton<GameMgr>::Instance()) mgr->Init();
}
