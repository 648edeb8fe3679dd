// The debug panel's "Reset all Data" replaces the records while the game
// runs: what the screens show from the old ones (the map of the furthest
// level, the level buttons' locks and the pulse of the newest, the cocktail
// board and badges) is dressed again from the fresh ones.
#include "ui/NoBlurCanvus.h"

#include "core/GameDb.h"
#include "core/GameScene.h"
#include "levels/Tuner.h"
#include "play/CreateLevel.h"
#include "play/PlayDb.h"
#include "platform/anim/Tween.h"
#include "platform/scene/GameObject.h"
#include "ui/LevelMenu.h"
#include "ui/LiqueurCollection.h"
#include "ui/MapGroup.h"

#include <algorithm>

using namespace eng;

void NoBlurCanvus::ShowFreshRecords() {
    GameDb& db = PlayGameDb();
    StartRecords(db);
    GameScene* view = GameScene::instance;
    if (!view) return;
    const int m = std::clamp(BeginMap(db.UnlockedLevel, db.BossPlace), 0, Tuner::MapCount - 1);
    const bool home = view->SceneStatus == GameScene::StayInScene::Home;
    CreateLevel* flow = CreateLevel::instance;
    if (flow) flow->stopButtonAni();

    LevelMenu* menu = LevelMenu::instance;
    for (int i = 0; i < static_cast<int>(view->maps.size()); ++i) {
        GameObject* root = view->maps[static_cast<size_t>(i)].Get();
        if (!root) continue;
        if (i != m && menu && root->activeSelf()) menu->CloseMap(i, i > m);
        // The pulse of the old newest level may have left its button grown.
        if (auto* g = root->GetComponent<MapGroup>(); g && !home)
            for (auto& h : g->Buttons)
                if (GameObject* b = h.Get()) {
                    Tween::Kill(b);
                    b->transform.localScale = {1, 1, 1};
                }
    }
    chooseBeginMap(m);
    RecolourVeils(m);
    if (GameScene::inMap) LeftRightButtonCheck();
    if (menu) menu->UnlockLevelAllCheck();
    if (flow && !home) flow->startButtonAni();
    if (LiqueurCollection* c = LiqueurCollection::instance) {
        c->collectionButtonRedDotCheck();
        if (c->IsOpen()) c->showLiqueurCheck();
    }
}
