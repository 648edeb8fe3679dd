/*
 * Lets overlay code reach shared services and restyle scene objects without testing each one for
 * null first. Colour is read and written through the same choice of component, and ToColor depends
 * on that: it takes its start value from GetColor and writes each step through SetColor. If the
 * two picked differently, a tween would start from one picture's colour and paint another.
 */
#include "ui/PanelLook.h"

#include "Technologies/RemoteConfig.h"
#include "Technologies/TechMgr.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "core/Audios.h"
#include "core/GameMgr.h"
#include "platform/anim/Tween.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "play/PlayDb.h"

using namespace eng;

namespace PanelLook {

GameDb& Db() { return PlayGameDb(); }

const RemoteConfig& Config() {
    // Static because the function returns a reference, which has to outlive the call.
    static const RemoteConfig defaults;
    TzRemote* remote = TechMgr::Remote();
    return remote ? remote->Config() : defaults;
}

Audios* Sound() {
    GameMgr* mgr = Singleton<GameMgr>::Instance();
    return mgr ? mgr->Audios.Get() : nullptr;
}

void PlaySfx(std::string Audios::*clip) {
    if (Audios* a = Sound()) a->PlaySfx(a->*clip);
}

void Show(GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

void SetText(GameObject* o, const std::string& text, bool plain) {
    if (!o) return;
    if (auto* t = o->GetComponent<Text>()) {
        t->text = text;
        if (plain) t->richText = false;
    }
}

GameObject* Label(GameObject* o) {
    if (!o) return nullptr;
    auto* t = o->GetComponentInChildren<Text>(true);
    return t ? t->gameObject() : nullptr;
}

Color GetColor(GameObject* o) {
    if (!o) return Color::White();
    // An enabled sprite wins over a graphic; a disabled sprite counts only when there is no
    // graphic. SetColor follows the same order.
    if (auto* s = o->GetComponent<SpriteRenderer>(); s && s->enabled()) return s->color;
    if (auto* g = o->GetComponent<Graphic>()) return g->color;
    if (auto* s = o->GetComponent<SpriteRenderer>()) return s->color;
    return Color::White();
}

namespace {
void SetColor(GameObject* o, Color c) {
    if (auto* s = o->GetComponent<SpriteRenderer>(); s && s->enabled()) s->color = c;
    else if (auto* g = o->GetComponent<Graphic>()) g->color = c;
    else if (s) s->color = c;
}
} // namespace

TweenHandle ToColor(GameObject* o, Color to, TweenDef def) {
    if (!o) return {};
    // The tween outlives this call, so it holds a handle: once the object is gone, reads give
    // white and writes do nothing.
    Handle<GameObject> h(o);
    return Tween::Custom(
        o, 4,
        [h] {
            Color c = GetColor(h.Get());
            return TweenManager::Values{c.r, c.g, c.b, c.a};
        },
        [h](const TweenManager::Values& v) {
            if (GameObject* g = h.Get()) SetColor(g, {v[0], v[1], v[2], v[3]});
        },
        {to.r, to.g, to.b, to.a}, std::move(def));
}

} // namespace PanelLook
