/*
 * Reads a template's scene data and writes the object references it names into the NoBlurCanvus
 * found above it, so several templates can fill one canvas between them. The first template read
 * for a canvas also resets the Dimmer. At run time the component offers its badge lists to
 * GameScene from Awake and Start, and Update keeps the ShowOnMap objects in step with SceneStatus.
 */
#include "ui/NoBlurCanvusParts.h"

#include "core/GameScene.h"
#include "platform/Log.h"
#include "ui/Dimmer.h"
#include "ui/NoBlurCanvus.h"

using namespace eng;

namespace {
// Only compared by address, never dereferenced; it does not keep the canvas alive.
const NoBlurCanvus* s_lastCanvas = nullptr;

// A key missing from the data leaves its field untouched, so one template does not wipe what
// another has bound.
void Bind(NoBlurCanvus& c, FieldReader& f) {
    auto ref = [&f](const char* key, Handle<GameObject>& out) {
        if (f.Has(key)) f.Ref(key, out);
    };
    auto refs = [&f](const char* key, std::vector<Handle<GameObject>>& out) {
        if (f.Has(key)) f.Ref(key, out);
    };
    ref("JohnGroup", c.JohnGroup);
    ref("JohnBoard", c.JohnBoard);
    ref("JohnText", c.JohnText);
    ref("CloseJohnButton", c.CloseJohnButton);
    refs("John", c.John);
    ref("FakeFloor", c.FakeFloor);
    ref("RateUsButton", c.RateUsButton);
    ref("RateUsText", c.RateUsText);
    ref("FBGroup", c.FBGroup);
    ref("FBTitleText", c.FBTitleText);
    ref("FBText", c.FBText);
    ref("FBPageButton", c.FBPageButton);
    ref("FBButton", c.FBButton);
    ref("FBButtonBG", c.FBButtonBG);
    ref("FBButtonFloor", c.FBButtonFloor);
    refs("FBCocktailImage", c.FBCocktailImage);
    ref("FBCloseButton", c.FBCloseButton);
    ref("PostCard", c.PostCard);
    if (f.Has("PostCardSprite")) f.Read("PostCardSprite", c.PostCardSprite);
    refs("Banner", c.Banner);
    ref("ShareText", c.ShareText);
    ref("ShareButton", c.ShareButton);
    ref("ShareCloseButton", c.ShareCloseButton);
}
} // namespace

void NoBlurCanvusParts::Register(ComponentRegistry& registry) {
    registry.Register<NoBlurCanvusParts>("NoBlurCanvusParts", [](NoBlurCanvusParts& p, FieldReader& f) {
        // The template must already be attached when its fields are read; without a parent nothing
        // is bound.
        GameObject* parent = p.gameObject()->Parent();
        NoBlurCanvus* canvas = parent ? parent->GetComponentInParent<NoBlurCanvus>() : nullptr;
        if (!canvas) {
            f.Error("NoBlurCanvusParts must be placed under the NoBlurCanvus");
            return;
        }
        // A new canvas is a new scene: no overlay holds its dimmer yet.
        if (canvas != s_lastCanvas) {
            s_lastCanvas = canvas;
            Dimmer::Reset();
        }
        Bind(*canvas, f);
        if (f.Has("LiqueurRedDot")) f.Ref("LiqueurRedDot", p.LiqueurRedDot);
        if (f.Has("LiqueurRedDotText")) f.Ref("LiqueurRedDotText", p.LiqueurRedDotText);
        if (f.Has("ShowOnMap")) f.Ref("ShowOnMap", p.ShowOnMap);
    });
}

// GameScene::instance may still be null here, so Start tries again.
void NoBlurCanvusParts::Awake() { HandBadges(); }
void NoBlurCanvusParts::Start() { HandBadges(); }

void NoBlurCanvusParts::Update() {
    if (ShowOnMap.empty()) return;
    using Status = GameScene::StayInScene;
    const GameScene* view = GameScene::instance;
    // With no GameScene this is false, so the objects are hidden.
    const bool onMap = view && (view->SceneStatus == Status::Map || view->SceneStatus == Status::LockedMap);
    for (auto& h : ShowOnMap)
        if (GameObject* o = h.Get(); o && o->activeSelf() != onMap) o->SetActive(onMap);
}

void NoBlurCanvusParts::HandBadges() {
    GameScene* view = GameScene::instance;
    if (!view || LiqueurRedDot.empty()) return;
    // Each list is filled only while empty, so scene data or an earlier template wins.
    if (view->LiqueurRedDot.empty()) view->LiqueurRedDot = LiqueurRedDot;
    if (view->LiqueurRedDotText.empty()) view->LiqueurRedDotText = LiqueurRedDotText;
}
