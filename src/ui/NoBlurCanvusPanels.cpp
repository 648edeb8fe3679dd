// The five small panels of the overlay canvas: JOHN's welcome (0), JOHN with
// the first cocktail (1), rate us (2), the social page (3) and a cocktail's
// story post (4). One routine opens them by type, one handler closes
// whichever is open. The dimmer and the blur are held under the panels' own
// owner token, so a panel closing late leaves another overlay's dimmer alone.
#include "ui/NoBlurCanvus.h"
#include "core/Look.h"

#include "Technologies/RemoteConfig.h"
#include "core/Audios.h"
#include "core/GameScene.h"
#include "levels/Tuner.h"
#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/device/Device.h"
#include "platform/native/NativeHelper.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "play/Bland.h"
#include "play/CreateLevel.h"
#include "ui/Dimmer.h"
#include "ui/PanelLook.h"

#include <array>
#include <memory>

using namespace eng;
using Status = GameScene::StayInScene;

namespace {

// Opens and closes the overlay's panels as two mirrored switches over the same set of shared
// objects. PanelRoutine checks its arguments, takes the GameScene::changing lock, raises the
// dimmer and blur, then fills and pops in the parts of one type; a completion callback gives the
// lock back. closeJohnOrFB does nothing while that lock is held, then shrinks the parts chosen by
// nowJohnType and hides them. Undim waits for dimmer and blur before the flow ends on the map or
// goes on to the next level. FB and FBPage send the panels' links through OpenLink.
constexpr float kPop = 0.7f;
constexpr float kGap = 0.3f;

// The range test comes before the cast to size_t, so a negative index gives null instead of
// wrapping to a huge one. A list bound with too few entries also gives null.
GameObject* At(const std::vector<Handle<GameObject>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].Get() : nullptr;
}

void SetStatus(Status s) {
    if (GameScene* view = GameScene::instance) view->SceneStatus = s;
}

// Runs when a panel's opening has finished. Until then closeJohnOrFB returns at once, so an
// opening that skips this call leaves a panel that can't be closed. inMap stays false because the
// panel still covers the map.
void ReleaseLock() {
    GameScene::changing = false;
    GameScene::inMap = false;
}

// Grows an object from its current scale to 1; the start scale is not set here, and the closing
// shrinks leave it at 0 for the next opening. With no object, done runs at once, so a lock release
// or pulse start chained to it still happens.
TweenHandle PopIn(GameObject* o, std::function<void()> done = {}) {
    if (!o) {
        if (done) done();
        return {};
    }
    return Tween::Scale(o, 1.f, {.duration = kPop, .ease = Ease::OutElastic, .onComplete = std::move(done)});
}

/// A shrink to 0 with ease-in-back; a missing object completes at once.
void Shrink(GameObject* o, float seconds, char axis, std::function<void()> done = {}) {
    if (!o) {
        if (done) done();
        return;
    }
    TweenDef def{.duration = seconds, .ease = Ease::InBack, .onComplete = std::move(done)};
    // 'x' and 'y' flatten one axis and leave the other alone; another letter, such as the callers'
    // 's', shrinks evenly. The axis has to match the one the opening grows, or that axis is not at
    // 0 next time.
    if (axis == 'x') Tween::ScaleX(o, 0, def);
    else if (axis == 'y') Tween::ScaleY(o, 0, def);
    else Tween::Scale(o, 0.f, def);
}

/// Moves a box's lower-left corner inset, keeping its upper-right one (a
/// stretched text inside its board).
void SetOffsetMin(GameObject* o, Vec2 offsetMin) {
    auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    Vec2 anchored = rt->AnchoredPosition();
    Vec2 size = rt->sizeDelta;
    // Finds the upper-right corner first, then rebuilds size and position around it. With position
    // (0, 0), size (800, 600), pivot 0.5 and offsetMin (120, 200): the corner is (400, 300), the
    // new size (280, 100) and the new position (260, 250), which puts the corner at (400, 300)
    // again.
    Vec2 offsetMax{anchored.x + size.x * (1 - rt->pivot.x), anchored.y + size.y * (1 - rt->pivot.y)};
    rt->sizeDelta = {offsetMax.x - offsetMin.x, offsetMax.y - offsetMin.y};
    rt->SetAnchoredPosition({offsetMin.x + rt->sizeDelta.x * rt->pivot.x, offsetMin.y + rt->sizeDelta.y * rt->pivot.y});
}

/// Resizes a board; its children keep their places relative to their anchors.
void SetHeight(GameObject* o, float height) {
    auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    // The anchored positions are read before the height changes and written back after it. The raw
    // pointers live only within this call.
    std::vector<std::pair<RectTransform*, Vec2>> kept;
    for (GameObject* child : o->Children())
        if (auto* c = child->GetComponent<RectTransform>()) kept.emplace_back(c, c->AnchoredPosition());
    rt->sizeDelta.y = height;
    for (auto& [c, anchored] : kept) c->SetAnchoredPosition(anchored);
}

void PlaceAt(GameObject* o, Vec3 world) {
    if (o) o->transform.SetPosition(world);
}

// A relative move, so each call needs its opposite later. The social page lowers John[3] by 1 on
// opening and raises it by 1 on closing; without the pair the figure, which the rate us panel also
// uses, would drift.
void Nudge(GameObject* o, float dy) {
    if (!o) return;
    Vec3 p = o->transform.position();
    o->transform.SetPosition({p.x, p.y + dy, p.z});
}

void Recolor(GameObject* o, Color c) {
    if (!o) return;
    if (auto* g = o->GetComponent<Graphic>()) g->color = c;
}

// Pointers to RemoteConfig members, indexed by post id - 1: post 1 reads FBTitleText_001 at index
// 0, post 9 reads index 8. The three tables must keep the same order and length, since one id
// picks from all of them. The _000 texts belong to the social page and are read directly.
constexpr std::array<std::string RemoteConfig::*, 9> kPostTitle{
    &RemoteConfig::FBTitleText_001, &RemoteConfig::FBTitleText_002, &RemoteConfig::FBTitleText_003,
    &RemoteConfig::FBTitleText_004, &RemoteConfig::FBTitleText_005, &RemoteConfig::FBTitleText_006,
    &RemoteConfig::FBTitleText_007, &RemoteConfig::FBTitleText_008, &RemoteConfig::FBTitleText_009};
constexpr std::array<std::string RemoteConfig::*, 9> kPostText{
    &RemoteConfig::FBPostText_001, &RemoteConfig::FBPostText_002, &RemoteConfig::FBPostText_003,
    &RemoteConfig::FBPostText_004, &RemoteConfig::FBPostText_005, &RemoteConfig::FBPostText_006,
    &RemoteConfig::FBPostText_007, &RemoteConfig::FBPostText_008, &RemoteConfig::FBPostText_009};
constexpr std::array<std::string RemoteConfig::*, 9> kPostUrl{
    &RemoteConfig::FBPostURL_001, &RemoteConfig::FBPostURL_002, &RemoteConfig::FBPostURL_003,
    &RemoteConfig::FBPostURL_004, &RemoteConfig::FBPostURL_005, &RemoteConfig::FBPostURL_006,
    &RemoteConfig::FBPostURL_007, &RemoteConfig::FBPostURL_008, &RemoteConfig::FBPostURL_009};

std::string SocialPage() {
    return Settings::Current().GetString("links.socialPage", RemoteConfig::DefaultSocialPage);
}

} // namespace

Routine NoBlurCanvus::openJohnOrFB(int JohnID, int FBPostId) { return PanelRoutine(JohnID, FBPostId); }

// Both argument checks run before the first wait and before any state changes, so a refused call
// leaves lock, dimmer and status as they were. Type 3 takes its post id unchecked and only stores
// it; FB() decides later what that id opens.
Routine NoBlurCanvus::PanelRoutine(int JohnID, int FBPostId) {
    if (JohnID < 0 || JohnID > 4) {
        Log::Warning("[NoBlurCanvus] openJohnOrFB: no panel of type " + std::to_string(JohnID));
        co_return;
    }
    // Picture and palette are indexed by the post id; no other value has one.
    if (JohnID == 4 && (FBPostId < 1 || FBPostId > 9)) {
        Log::Warning("[NoBlurCanvus] openJohnOrFB: refused a cocktail post id " + std::to_string(FBPostId) +
                     " (1..9)");
        co_return;
    }
    co_await EndOfFrame();
    SetStatus(Status::JohnOrFB);
    m_panelOpen = true;
    // Held from here until the last part has popped in, which keeps closeJohnOrFB from shrinking
    // parts that are still growing.
    GameScene::changing = true;
    GameScene::inMap = false;
    if (JohnID == 2) Look::Show(CloseJohnButton.Get());
    // FB() picks its link from this id, and closing type 4 uses it to find the cocktail picture to
    // hide.
    if (JohnID >= 3) FBButtonID = FBPostId;
    Dimmer::Show(BlandBoard.Get(), PanelOwner(), {});
    Bland::Raise(PanelOwner());
    co_await WaitSeconds(0.2f);

    // The rate us panel and the social page share this figure; the first two panels use John[0]
    // and John[1].
    GameObject* figure = At(John, 3);
    switch (JohnID) {
    case 0: {
        GameObject* john = At(John, 0);
        for (GameObject* o : {JohnGroup.Get(), JohnBoard.Get(), john}) Look::Show(o);
        nowJohnType = 0;
        // Types 0 and 1 share one board and text, and closing does not restore their layout. Each
        // opening therefore sets height, text, inset and position itself.
        SetHeight(JohnBoard.Get(), 1500);
        Look::SetText(JohnText.Get(), std::string(Tuner::JohnOrFBText[0]));
        SetOffsetMin(JohnText.Get(), {120, 300});
        PlaceAt(JohnBoard.Get(), {0, 2, 0});
        if (john) Tween::ScaleX(john, 1, {.duration = kPop, .ease = Ease::OutElastic});
        // The board starts only when the figure has finished, and its own pop releases the lock:
        // 0.2 + 0.7 + 0.7, about 1.6 s after the dimmer starts.
        co_await WaitSeconds(kPop);
        PopIn(JohnBoard.Get(), ReleaseLock);
        break;
    }
    case 1: {
        GameObject* john = At(John, 1);
        for (GameObject* o : {JohnGroup.Get(), JohnBoard.Get(), john, FakeFloor.Get()}) Look::Show(o);
        nowJohnType = 1;
        SetHeight(JohnBoard.Get(), 590);
        Look::SetText(JohnText.Get(), std::string(Tuner::JohnOrFBText[1]));
        SetOffsetMin(JohnText.Get(), {120, 200});
        PlaceAt(JohnBoard.Get(), {0, 4.5f, 0});
        PopIn(JohnBoard.Get());
        co_await WaitSeconds(kPop);
        // Here the board comes first and the figure last, so the release hangs on the figure. The
        // else branch keeps the lock from staying shut when there is no figure.
        if (john) Tween::ScaleY(john, 1, {.duration = kPop, .ease = Ease::OutElastic, .onComplete = ReleaseLock});
        else ReleaseLock();
        break;
    }
    case 2: {
        for (GameObject* o : {JohnGroup.Get(), JohnBoard.Get(), figure, RateUsButton.Get(), RateUsText.Get()})
            Look::Show(o);
        nowJohnType = 2;
        // The tween can end after the canvas is gone, so the callback holds a handle and looks it
        // up again instead of capturing this.
        Handle<NoBlurCanvus> self(this);
        // The pulse starts when the pop completes because both drive the button's scale. That is
        // at 0.7 s, while the lock opens at about 0.3 + 0.3 + 0.7 = 1.3 s, so the pulse is
        // normally running when a close is accepted.
        PopIn(RateUsButton.Get(), [self] {
            if (NoBlurCanvus* c = self.Get()) c->StartRoutine("RateUsButtonAni", c->RateUsButtonAni());
        });
        co_await WaitSeconds(kGap);
        PopIn(RateUsText.Get());
        co_await WaitSeconds(kGap);
        if (figure) Tween::ScaleY(figure, 1, {.duration = kPop, .ease = Ease::OutElastic, .onComplete = ReleaseLock});
        else ReleaseLock();
        break;
    }
    case 3: {
        for (GameObject* o : {FBGroup.Get(), FBTitleText.Get(), FBPageButton.Get(), FBText.Get(), figure})
            Look::Show(o);
        // Undone by the Nudge of +1 once the closing shrink has ended.
        Nudge(figure, -1);
        nowJohnType = 3;
        const RemoteConfig& config = PanelLook::Config();
        Look::SetText(FBTitleText.Get(), config.FBTitleText_000, true);
        Look::SetText(FBText.Get(), config.FBPostText_000, true);
        PlaceAt(FBText.Get(), {0, -2.5f, 0});
        PopIn(FBTitleText.Get());
        co_await WaitSeconds(kGap);
        Handle<NoBlurCanvus> self(this);
        PopIn(FBPageButton.Get(), [self] {
            if (NoBlurCanvus* c = self.Get()) c->StartRoutine("FBPageButtonAni", c->FBPageButtonAni());
        });
        co_await WaitSeconds(kGap);
        // The text and the figure start together and last equally long, so the release needs only
        // one of them.
        PopIn(FBText.Get(), ReleaseLock);
        if (figure) Tween::ScaleY(figure, 1, {.duration = kPop, .ease = Ease::OutElastic});
        break;
    }
    case 4: {
        // Checked above to be 1..9, so k - 1 is 0..8. Post 3 takes index 2 in the title and text
        // tables, the palette and FBCocktailImage.
        const int k = FBPostId;
        for (GameObject* o : {FBGroup.Get(), FBTitleText.Get(), FBButton.Get(), FBText.Get()}) Look::Show(o);
        nowJohnType = 4;
        const RemoteConfig& config = PanelLook::Config();
        Look::SetText(FBTitleText.Get(), config.*kPostTitle[static_cast<size_t>(k - 1)], true);
        Look::SetText(FBText.Get(), config.*kPostText[static_cast<size_t>(k - 1)], true);
        // The text object is shared with the social page, which puts it at -2.5, so the height is
        // set on each opening.
        PlaceAt(FBText.Get(), {0, -3.5f, 0});
        const auto& palette = Tuner::UIColors[static_cast<size_t>(k - 1)];
        Recolor(FBButtonBG.Get(), palette[12]);
        Recolor(FBButtonFloor.Get(), palette[13]);
        if (GameObject* floor = FBButtonFloor.Get())
            if (auto* shadow = floor->GetComponent<Shadow>()) shadow->effectColor = palette[14];
        Look::Show(At(FBCocktailImage, k - 1));
        PopIn(FBTitleText.Get());
        co_await WaitSeconds(kGap);
        Handle<NoBlurCanvus> self(this);
        PopIn(FBButton.Get(), [self] {
            if (NoBlurCanvus* c = self.Get()) c->StartRoutine("FBButtonAni", c->FBButtonAni());
        });
        co_await WaitSeconds(kGap);
        PopIn(FBText.Get(), ReleaseLock);
        break;
    }
    default: break;
    }
}

// Takes the lock again and keeps it through the shrink and the undimming, until EndOnMap or
// GoOnToNextLevel clears it. Clearing m_panelOpen first means one opening is closed once. Parts
// are hidden in the completion of a shrink that lasts at least as long as the others, so none
// vanishes halfway.
void NoBlurCanvus::closeJohnOrFB() {
    if (GameScene::changing) return;
    if (!m_panelOpen) {
        Log::Info("[NoBlurCanvus] closeJohnOrFB: no panel is open");
        return;
    }
    m_panelOpen = false;
    GameScene::changing = true;
    Handle<NoBlurCanvus> self(this);
    // Turns a function without captures into a callback that runs only if the canvas still exists.
    // Since the function gets the canvas as its argument, it can't hold on to a stale this or to
    // locals of this call.
    auto with = [self](void (*fn)(NoBlurCanvus&)) {
        return [self, fn] {
            if (NoBlurCanvus* c = self.Get()) fn(*c);
        };
    };
    GameObject* figure = At(John, 3);
    // A pulse's tweens outlive its routine: each close stops both, and puts
    // the button back at rest for its next opening.
    auto stopPulse = [this](const char* name, GameObject* button) {
        StopRoutine(name);
        if (button) Tween::Kill(button);
        if (GameObject* label = Look::Label(button)) Tween::Kill(label);
    };
    switch (nowJohnType) {
    case 0:
        // The arrows come in while the panel shrinks, so the ending below passes false to EndOnMap
        // and they are not sent in twice.
        LeftRightButtonIn();
        Shrink(At(John, 0), 0.3f, 'x');
        Shrink(JohnBoard.Get(), 0.3f, 's', with([](NoBlurCanvus& c) {
                   for (GameObject* o : {c.JohnGroup.Get(), c.JohnBoard.Get(), At(c.John, 0)}) Look::Show(o, false);
                   GameScene::inMap = true;
                   c.Undim(c.PanelOwner(), [h = Handle<NoBlurCanvus>(&c)] {
                       if (NoBlurCanvus* cc = h.Get()) cc->EndOnMap(false);
                   });
               }));
        break;
    case 1:
        Shrink(At(John, 1), 0.3f, 'y');
        Shrink(JohnBoard.Get(), 0.3f, 's', with([](NoBlurCanvus& c) {
                   for (GameObject* o : {c.JohnGroup.Get(), c.JohnBoard.Get(), At(c.John, 1), c.FakeFloor.Get()})
                       Look::Show(o, false);
                   c.Undim(c.PanelOwner(), [h = Handle<NoBlurCanvus>(&c)] {
                       if (NoBlurCanvus* cc = h.Get()) cc->GoOnToNextLevel();
                   });
               }));
        break;
    case 2:
        Look::Show(CloseJohnButton.Get(), false);
        stopPulse("RateUsButtonAni", RateUsButton.Get());
        Shrink(figure, 0.3f, 'y');
        Shrink(RateUsText.Get(), 0.3f, 'y');
        Shrink(RateUsButton.Get(), 0.3f, 'y', with([](NoBlurCanvus& c) {
                   for (GameObject* o : {c.JohnGroup.Get(), At(c.John, 3), c.RateUsButton.Get(), c.RateUsText.Get()})
                       Look::Show(o, false);
                   c.Undim(c.PanelOwner(), [h = Handle<NoBlurCanvus>(&c)] {
                       if (NoBlurCanvus* cc = h.Get()) cc->GoOnToNextLevel();
                   });
               }));
        break;
    case 3:
        stopPulse("FBPageButtonAni", FBPageButton.Get());
        Shrink(figure, 0.3f, 'y');
        Shrink(FBTitleText.Get(), 0.5f, 's');
        Shrink(FBPageButton.Get(), 0.5f, 's');
        Shrink(FBText.Get(), 0.5f, 's', with([](NoBlurCanvus& c) {
                   // Looked up again because the function given to with can't capture the outer
                   // figure.
                   GameObject* fig = At(c.John, 3);
                   for (GameObject* o : {c.FBGroup.Get(), c.FBTitleText.Get(), c.FBPageButton.Get(), c.FBText.Get(), fig})
                       Look::Show(o, false);
                   Nudge(fig, 1);
                   c.Undim(c.PanelOwner(), [h = Handle<NoBlurCanvus>(&c)] {
                       if (NoBlurCanvus* cc = h.Get()) cc->GoOnToNextLevel();
                   });
               }));
        break;
    case 4:
        stopPulse("FBButtonAni", FBButton.Get());
        Shrink(FBTitleText.Get(), 0.5f, 's');
        Shrink(FBButton.Get(), 0.5f, 's');
        Shrink(FBText.Get(), 0.5f, 's', with([](NoBlurCanvus& c) {
                   // FBButtonID still holds the post id from the opening, so this hides the same
                   // picture: post 3 hides index 2.
                   for (GameObject* o : {c.FBGroup.Get(), At(c.FBCocktailImage, c.FBButtonID - 1), c.FBTitleText.Get(),
                                         c.FBButton.Get(), c.FBText.Get()})
                       Look::Show(o, false);
                   c.Undim(c.PanelOwner(), [h = Handle<NoBlurCanvus>(&c)] {
                       if (NoBlurCanvus* cc = h.Get()) cc->EndOnMap(true);
                   });
               }));
        break;
    default:
        // No shrink runs for an unknown type, so the lock taken above has to be given back here.
        GameScene::changing = false;
        break;
    }
}

void NoBlurCanvus::Undim(const void* owner, std::function<void()> ending) {
    // The ending waits for both the dimmer's fade and the blur's lowering.
    auto left = std::make_shared<int>(2);
    auto done = [left, ending = std::move(ending)] {
        if (--*left == 0 && ending) ending();
    };
    Dimmer::Hide(BlandBoard.Get(), owner, {.duration = 0.2f, .onDone = done});
    Bland::Lower(owner, done);
}

// arrowsIn is false for the welcome panel, whose arrows are already on their way, and true after a
// cocktail post.
void NoBlurCanvus::EndOnMap(bool arrowsIn) {
    GameScene::changing = false;
    if (arrowsIn) LeftRightButtonIn();
    GameScene::inMap = true;
    SetStatus(Status::Map);
}

// Ends types 1, 2 and 3. inMap is left false, as the opening set it. No state is written after
// createLevel, so whatever the level flow sets there stands.
void NoBlurCanvus::GoOnToNextLevel() {
    GameScene::changing = false;
    if (Audios* a = PanelLook::Sound()) a->StopBgm();
    // The status goes first: the level flow may move on to another screen
    // (the map, the postcard) from inside createLevel.
    SetStatus(Status::Game);
    if (CreateLevel* flow = CreateLevel::instance) flow->createLevel();
    else Log::Warning("[NoBlurCanvus] no level flow to go on to the next level");
}

void NoBlurCanvus::FB() {
    if (GameScene::changing) return;
    std::string url;
    // Id 0 means the social page and 1..9 a cocktail's own post: id 4 reads kPostUrl[3], which is
    // FBPostURL_004. Other ids return before the click is counted.
    if (FBButtonID == 0) url = SocialPage();
    else if (FBButtonID >= 1 && FBButtonID <= 9) url = PanelLook::Config().*kPostUrl[static_cast<size_t>(FBButtonID - 1)];
    else return;
    PanelLook::Db().clickFB += 1;
    OpenLink(url);
}

void NoBlurCanvus::FBPage() {
    PanelLook::Db().clickFB += 1;
    OpenLink(SocialPage());
}

// Both link handlers pass through here, so the address check sits in one place. The warning leaves
// the refused address out of the log.
void NoBlurCanvus::OpenLink(const std::string& url) {
    // Links can come from the downloaded configuration: only web addresses
    // are opened, and never through a shell.
    if (!Device::IsWebUrl(url)) {
        Log::Warning("[NoBlurCanvus] refused to open a link that is not an http or https address");
        return;
    }
    NativeHelper::OpenUrl(url);
}

// These three pulses are started and stopped by name; the strings in PanelRoutine and
// closeJohnOrFB must match, or the loop goes on after the close. They pass no label, so only the
// button is scaled.
Routine NoBlurCanvus::RateUsButtonAni() { return Pulse(RateUsButton.Get(), nullptr); }
Routine NoBlurCanvus::FBPageButtonAni() { return Pulse(FBPageButton.Get(), nullptr); }
Routine NoBlurCanvus::FBButtonAni() { return Pulse(FBButton.Get(), nullptr); }

// Swells to 1.1 and back to 1, half a second each way, so one beat takes 1 s. It never ends by
// itself and has to be stopped with StopRoutine. The handles are looked up again on each half beat
// because an object may be destroyed during a wait.
Routine NoBlurCanvus::Pulse(GameObject* button, GameObject* label) {
    Handle<GameObject> b(button), l(label);
    for (;;) {
        for (GameObject* o : {b.Get(), l.Get()})
            if (o) Tween::Scale(o, 1.1f, {.duration = 0.5f, .ease = Ease::OutSine});
        co_await WaitSeconds(0.5f);
        for (GameObject* o : {b.Get(), l.Get()})
            if (o) Tween::Scale(o, 1.f, {.duration = 0.5f, .ease = Ease::InSine});
        co_await WaitSeconds(0.5f);
    }
}
