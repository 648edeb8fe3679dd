// The map pass after a first boss win: the finished map's level buttons are
// ticked off, a snapshot flash, the blur, then the map's postcard with its
// banner, an invitation, a share button and a close button. The close (and
// the back key) moves on to the next map. Share and close act only while the
// card waits, the close once, and the map never goes past the last one.
#include "ui/NoBlurCanvus.h"
#include "core/Look.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzNativeHelper/TzNativeHelper.h"
#include "Technologies/TzPlatform.h"
#include "Technologies/RemoteConfig.h"
#include "core/Audios.h"
#include "core/GameScene.h"
#include "levels/Tuner.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/anim/Tween.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTween.h"
#include "play/Bland.h"
#include "play/CreateLevel.h"
#include "play/EffectlineCreater.h"
#include "ui/Dimmer.h"
#include "ui/LiqueurCollection.h"
#include "ui/MapGroup.h"
#include "ui/PanelLook.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace eng;
using Status = GameScene::StayInScene;

namespace {

// Runs the step from a finished map to the next as a chain of timed stages guarded by two flags.
// MapPassAni plays the sweep, flash and card, and sets m_postCardWaiting only when the share
// button has popped in. Share may then run repeatedly, while MapUpAndUnlockNoShare clears that
// flag, sets m_postCardClosing and advances targetMapID. NoShareAndUnlockMap clears the card away
// and SlideToNextMap hands over to the map change, whose callback drops the closing flag and the
// input lock. The constant is the highest valid map index.
constexpr int kLastMap = Tuner::MapCount - 1;

GameObject* At(const std::vector<Handle<GameObject>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].Get() : nullptr;
}

void SetStatus(Status s) {
    if (GameScene* view = GameScene::instance) view->SceneStatus = s;
}

// Gives null without a GameScene or for an index outside its maps, so callers test the result.
GameObject* MapRoot(int m) {
    GameScene* view = GameScene::instance;
    return view ? At(view->maps, m) : nullptr;
}

Image* ImageOf(GameObject* o) { return o ? o->GetComponent<Image>() : nullptr; }

void Tint(GameObject* o, Color c) {
    if (Image* i = ImageOf(o)) i->color = c;
}

/// Scale up, tick, scale back, then the label shrinks away.
void Tick(GameObject* button, bool ifBoss) {
    Handle<GameObject> b(button);
    // Three tweens of 0.15 s, each started by the one before, 0.45 s in all. Each step looks the
    // button up again through the handle, and the chain stops quietly if it is gone. The sweep
    // starts a button every 0.1 s, so neighbours overlap.
    Tween::Scale(button, 1.2f, {.duration = 0.15f, .ease = Ease::InSine, .onComplete = [b, ifBoss] {
                                    GameObject* o = b.Get();
                                    if (!o) return;
                                    PanelLook::PlaySfx(&Audios::Tick);
                                    if (EffectlineCreater* rings = EffectlineCreater::instance) rings->createEffect(o, ifBoss);
                                    Tween::Scale(o, 1.f, {.duration = 0.15f, .ease = Ease::InSine, .onComplete = [b] {
                                                              if (GameObject* label = Look::Label(b.Get()))
                                                                  Tween::Scale(label, 0.f, {.duration = 0.15f,
                                                                                            .ease = Ease::OutSine});
                                                          }});
                                }});
}

} // namespace

// The host can be changed in the settings while the path is fixed. Share uses this link on
// platforms other than iOS.
std::string NoBlurCanvus::ShareLink() {
    return Settings::Current().GetString("links.shareHost", "https://vardune.example") + "/tamblo";
}

// targetMapID still names the finished map here; it moves on only when the card is closed. The
// guard lets through 0 to kLastMap - 1, so map m + 1 exists for the rest of the routine.
Routine NoBlurCanvus::MapPassAni() {
    GameDb& db = PanelLook::Db();
    const int m = db.targetMapID;
    if (m < 0 || m >= kLastMap) {
        // No next map to open: the screen is never shown after the last one.
        Log::Warning("[NoBlurCanvus] MapPassAni: no map after map " + std::to_string(m));
        // Nothing has been shown yet, so going back to the map only means restoring the lock,
        // inMap and the status.
        GameScene::changing = false;
        GameScene::inMap = true;
        SetStatus(Status::Map);
        co_return;
    }
    GameScene::changing = true;
    SetStatus(Status::Share);
    // Both flags start cleared, so share and close requests are turned away while the card is
    // still being brought in.
    m_postCardWaiting = false;
    m_postCardClosing = false;
    GameObject* board = BlandBoard.Get();
    // Takes the dimmer under the postcard's token at zero alpha, so nothing is seen yet. The flash
    // below animates the board's image directly, and the real dimming follows once the flash is
    // over.
    Dimmer::Show(board, PostCardOwner(), {.from = {1, 1, 1, 0}, .toAlpha = 0, .duration = 0});

    // Sweep the finished map's buttons, 0.1 s apart.
    std::vector<Handle<GameObject>> buttons;
    if (GameObject* root = MapRoot(m))
        if (auto* group = root->GetComponent<MapGroup>()) buttons = group->Buttons;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The last button in the list counts as the boss: with 10 buttons, only i = 9 gives true.
        if (GameObject* b = buttons[i].Get()) Tick(b, i + 1 == buttons.size());
        co_await WaitSeconds(0.1f);
    }
    // The last tick needs 0.45 s and gets 0.1 + 0.7 = 0.8 s, so the flash does not cut into it.
    // With 10 buttons the sweep takes about 1.7 s.
    co_await WaitSeconds(0.7f);

    // Snapshot flash.
    Image* dim = ImageOf(board);
    if (dim) {
        dim->color = {1, 1, 1, 0};
        PanelLook::PlaySfx(&Audios::Snap);
        Handle<Image> h(dim);
        // Up in 0.1 s and down in 0.5 s. The end sets transparent black, so the dimming that
        // follows does not begin from white. The waits below add up to the same 0.6 s.
        Tween::Fade(dim, 1, {.duration = 0.1f, .ease = Ease::OutSine, .onComplete = [h] {
                                 if (Image* i = h.Get())
                                     Tween::Fade(i, 0, {.duration = 0.5f, .ease = Ease::InOutSine, .onComplete = [h] {
                                                            if (Image* j = h.Get()) j->color = {0, 0, 0, 0};
                                                        }});
                             }});
    }
    co_await WaitSeconds(0.5f);
    Bland::Raise(PostCardOwner());
    co_await WaitSeconds(0.1f);

    // Dress the card.
    Look::Show(ShareCloseButton.Get());
    const auto& palette = Tuner::UIColors[static_cast<size_t>(m)];
    // Palette entries 6, 7 and 8 colour banner parts 0, 1 and 2. The index m was checked at the
    // top.
    for (int i = 0; i < 3; ++i) Tint(At(Banner, i), palette[static_cast<size_t>(6 + i)]);
    // If there is no sprite for this map, the card keeps the one it has.
    if (Image* card = ImageOf(PostCard.Get()); card && m < static_cast<int>(PostCardSprite.size()))
        card->sprite = PostCardSprite[static_cast<size_t>(m)];
    Dimmer::Show(board, PostCardOwner(), {.from = {0, 0, 0, 0}, .toAlpha = 235.f / 255.f, .duration = 0.3f});
    co_await WaitSeconds(0.4f);

    // Show it.
    for (GameObject* o : {At(Banner, 0), ShareText.Get(), ShareButton.Get(), PostCard.Get()}) Look::Show(o);
    Look::SetText(ShareText.Get(), std::string(Tuner::ShareText[static_cast<size_t>(Random::Range(0, 3))]));
    if (GameObject* card = PostCard.Get()) {
        Handle<GameObject> c(card);
        // Rises to y 1.7, drifts up by 0.5 to 2.2, then swings endlessly between 2.2 and 1.2. The
        // last tween has no end of its own, so NoShareAndUnlockMap has to kill it.
        Tween::MoveY(card, 1.7f, {.duration = 0.5f, .ease = Ease::OutBack, .onComplete = [c] {
                                      GameObject* o = c.Get();
                                      if (!o) return;
                                      Tween::MoveY(o, 0.5f, {.duration = 1, .ease = Ease::InOutSine, .relative = true,
                                                             .onComplete = [c] {
                                                                 if (GameObject* p = c.Get())
                                                                     Tween::MoveY(p, -1, {.duration = 2,
                                                                                          .ease = Ease::InOutSine,
                                                                                          .loops = -1,
                                                                                          .loopType = LoopType::Yoyo,
                                                                                          .relative = true});
                                                             }});
                                  }});
    }
    co_await WaitSeconds(0.5f);
    Tween::Scale(At(Banner, 0), 1.f, {.duration = 0.7f, .ease = Ease::OutElastic});
    co_await WaitSeconds(0.1f);
    Tween::Scale(ShareText.Get(), 1.f, {.duration = 0.7f, .ease = Ease::OutElastic});
    co_await WaitSeconds(0.1f);
    Handle<NoBlurCanvus> self(this);
    // Opens the card for input: the pulse starts, Share and the close begin to answer, and the
    // lock is released. It runs after the button's pop because pulse and pop drive the same scale.
    auto waiting = [self] {
        NoBlurCanvus* c = self.Get();
        if (!c) return;
        c->StartRoutine("ShareButtonAni", c->ShareButtonAni());
        c->m_postCardWaiting = true;
        GameScene::changing = false;
    };
    // Without a share button the card is opened at once; otherwise it could never be closed and
    // the game would stay locked.
    if (GameObject* share = ShareButton.Get())
        Tween::Scale(share, 1.f, {.duration = 0.7f, .ease = Ease::OutElastic, .onComplete = waiting});
    else waiting();
}

// Leaves m_postCardWaiting set, so the card can be shared again and still be closed. The counter
// goes up before the picture is drawn, so it counts requests and not finished shares.
void NoBlurCanvus::Share() {
    if (!m_postCardWaiting) {
        Log::Info("[NoBlurCanvus] Share: the postcard is not waiting");
        return;
    }
    GameDb& db = PanelLook::Db();
    const int m = std::clamp(db.targetMapID, 0, kLastMap);
    // A list shorter than the number of maps is filled up with zeros, keeping the counts it has.
    // The clamp above keeps the index inside it.
    if (db.sharePostCard.size() < Tuner::MapCount) db.sharePostCard.resize(Tuner::MapCount, 0);
    db.sharePostCard[static_cast<size_t>(m)] += 1;

    // What is shared is the card alone, at its picture's own size: not the
    // screen with the buttons, the dim and the banner around it.
    auto full = Files::Resolve(PostCardFile);
    if (!full) return;
    std::vector<std::uint8_t> png;
    SceneRenderer* renderer = SceneRenderer::Current();
    GameObject* card = PostCard.Get();
    if (renderer && card) {
        const Image* image = ImageOf(card);
        Vec2 natural = image ? renderer->Sprites().NaturalSize(image->sprite) : Vec2{};
        // Without a usable picture size the card's laid-out size is taken, so the render target is
        // not empty. Rounding then gives whole pixels: 1079.6 becomes 1080.
        if (natural.x < 1 || natural.y < 1) natural = RectTransform::SizeOf(card);
        const PixelSizeI size{static_cast<int>(std::lround(natural.x)), static_cast<int>(std::lround(natural.y))};
        // The banner and the close button ride on the card; they are not part of it.
        std::vector<GameObject*> riders;
        // Only riders that are active now are collected, so switching them back on can't reveal
        // one that was already hidden. Hiding, drawing and restoring happen without a wait in
        // between, so the gap does not show on screen.
        for (GameObject* o : {At(Banner, 0), ShareCloseButton.Get()})
            if (o && o->activeSelf() && o->Parent() == card) riders.push_back(o);
        for (GameObject* o : riders) o->SetActive(false);
        png = renderer->RenderSubtree(*card->world(), *card, size).EncodePng();
        for (GameObject* o : riders) o->SetActive(true);
    }
    // Also reached when there is no renderer or no card, since png is then still empty.
    if (png.empty()) {
        Log::Error("[NoBlurCanvus] Share: the postcard could not be drawn");
        return;
    }
    if (!Files::WriteBytes(PostCardFile, png)) {
        Log::Error("[NoBlurCanvus] Share: the postcard PNG could not be written");
        return;
    }
    const std::string link = TzPlatform::IsIOS ? PanelLook::Config().iosLink : ShareLink();
    if (TzNativeHelper* native = TechMgr::NativeHelper()) native->ShareCustomImage(ShareMessage, link, full->string());
    else Log::Warning("[NoBlurCanvus] Share: no native bridge");
}

// Clearing the waiting flag at once turns away a second close and any further share. The new map
// id is stored before the animation starts, and min keeps it at kLastMap or below: finishing map 2
// stores 3.
void NoBlurCanvus::MapUpAndUnlockNoShare() {
    if (!m_postCardWaiting || m_postCardClosing) {
        Log::Info("[NoBlurCanvus] MapUpAndUnlockNoShare: the postcard is not waiting");
        return;
    }
    m_postCardWaiting = false;
    m_postCardClosing = true;
    GameDb& db = PanelLook::Db();
    db.targetMapID = std::min(db.targetMapID + 1, kLastMap);
    StartRoutine("NoShareAndUnlockMap", NoShareAndUnlockMap());
}

Routine NoBlurCanvus::NoShareAndUnlockMap() {
    // Already the next map's id, because the caller advanced it before starting this routine.
    const int n = PanelLook::Db().targetMapID;
    GameScene::changing = true;
    co_await EndOfFrame();
    // The pulse's loop and its running tweens are separate, so both are stopped; a tween left
    // alive would work against the shrink below. The label goes back to full size because the
    // pulse may have been caught partway, say at 1.05.
    StopRoutine("ShareButtonAni");
    if (GameObject* share = ShareButton.Get()) {
        Tween::Kill(share);
        if (GameObject* label = Look::Label(share)) {
            Tween::Kill(label);
            label->transform.localScale = {1, 1, 1};
        }
    }
    Look::Show(ShareCloseButton.Get(), false);
    for (GameObject* o : {At(Banner, 0), ShareText.Get(), ShareButton.Get()}) {
        if (!o) continue;
        Handle<GameObject> h(o);
        Tween::Scale(o, 0.f, {.duration = 0.5f, .ease = Ease::InBack, .onComplete = [h] { Look::Show(h.Get(), false); }});
    }
    co_await WaitSeconds(0.1f);
    if (GameObject* card = PostCard.Get()) {
        // Ends the endless float, which would otherwise keep moving the card during its exit.
        Tween::Kill(card);
        Handle<GameObject> h(card);
        Tween::MoveY(card, 20, {.duration = 0.5f, .ease = Ease::InBack, .onComplete = [h] { Look::Show(h.Get(), false); }});
    }
    // With the 0.1 s above this makes 0.5 s, the length of the shrinks. The card left 0.1 s later
    // and is still going out as the dimmer begins its 0.2 s fade; the map slides after another 0.3
    // s, when both are done.
    co_await WaitSeconds(0.4f);
    Dimmer::Hide(BlandBoard.Get(), PostCardOwner(), {.duration = 0.2f});
    Bland::Lower(PostCardOwner());
    co_await WaitSeconds(0.3f);
    SlideToNextMap(n);
}

// Takes the new map's index, so the finished one is n - 1: for n = 3 the change runs from map 2 to
// map 3.
void NoBlurCanvus::SlideToNextMap(int n) {
    if (LiqueurCollection* collection = LiqueurCollection::instance) collection->collectionButtonRedDotCheck();
    auto arrived = [h = Handle<NoBlurCanvus>(this)] {
        // Only the flag needs the canvas. The rest is outside the check, so the lock opens and the
        // status returns to the map even if the canvas is gone by then.
        if (NoBlurCanvus* c = h.Get()) c->m_postCardClosing = false;
        if (CreateLevel* flow = CreateLevel::instance) flow->startButtonAni();
        GameScene::inMap = true;
        SetStatus(Status::Map);
        GameScene::changing = false;
    };
    // The map screen's own change from the finished map to map n; on the
    // way the finished map's buttons lose their ticks and rings.
    GameObject* finished = MapRoot(n - 1);
    FinishMapChange(n, n - 1, false, arrived);
    // Runs alongside the map change and is skipped when the finished map has no root object.
    if (finished) StartRoutine(OutAnimation(finished));
}

// Unlike the other panels' pulses, this one also scales the label, which is why the closing
// routine kills the label's tween and resets its size.
Routine NoBlurCanvus::ShareButtonAni() {
    GameObject* share = ShareButton.Get();
    return Pulse(share, Look::Label(share));
}
