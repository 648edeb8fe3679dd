// The revive offer: after a floor touch or a cup fall the scene freezes, the
// blur comes up behind the panel, and a 9 s countdown runs; a rewarded video
// puts the ball (or the fallen cup with the ball) back, a decline or the end
// of the countdown restarts the level.
//
// While an offer is open the screen status is Revive, so the back key
// declines it; a reward counts only while the offer waits for one.
#include "play/CreateLevel.h"
#include "core/Look.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzAd/TzAd.h"
#include "core/GameScene.h"
#include "levels/Tuner.h"
#include "play/Bland.h"
#include "play/BuildFloors.h"
#include "play/CupColor.h"
#include "play/Floor.h"
#include "play/FloorData.h"
#include "play/PlayAudio.h"
#include "play/GlassBall.h"
#include "play/PlayDb.h"
#include "play/PlayLook.h"
#include "play/PlayerCup.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/anim/Tween.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Image.h"
#include "ui/NoBlurCanvus.h"

#include <algorithm>

using namespace eng;

namespace {
NoBlurCanvus* Panel() { return NoBlurCanvus::instance; }
// Part 0 is the fill that shows the time left, part 1 the lid that closes before it runs. A
// missing panel or a short list gives null.
GameObject* Part(size_t i) {
    NoBlurCanvus* p = Panel();
    return p && i < p->ReviveBeerPart.size() ? p->ReviveBeerPart[i].Get() : nullptr;
}
GlassBall* Ball() { return GlassBall::instance; }
// The cup is reached through the ball, so it is null when either is gone. The routines below ask
// for it again after their waits and don't keep a pointer.
GameObject* CupObject() {
    GlassBall* b = Ball();
    return b ? b->TheCup.Get() : nullptr;
}
PlayerCup* Cup() {
    GameObject* c = CupObject();
    return c ? c->GetComponent<PlayerCup>() : nullptr;
}
void SetSimulated(GlassBall* ball, bool on) {
    if (!ball) return;
    if (auto* rb = ball->gameObject()->GetComponent<Rigidbody2D>()) rb->SetSimulated(on);
}
} // namespace

// Declining and Reviving don't count as open: by then the outcome is settled and only the closing
// plays.
bool CreateLevel::ReviveOfferOpen() const {
    return reviveState == ReviveState::LeadIn || reviveState == ReviveState::Popping ||
           reviveState == ReviveState::Counting || reviveState == ReviveState::AwaitingReward;
}

// ---- The offer ------------------------------------------------------------------

Routine CreateLevel::CreateReviveAni() {
    // The lost shot's lock is the offer's now: it releases it for its buttons,
    // and no later landing may take a lock another screen holds for it.
    GlassBall::shotHoldsLock = false;
    // Remembered until a reward comes, when it picks reviveAni over fallReviveAni.
    ifFall = false;
    reviveState = ReviveState::LeadIn;
    if (GameScene* view = GameScene::instance) view->BeginReviveOffer();
    if (GlassBall* ball = Ball()) {
        // Physics goes off before the lift, or gravity would pull against the tween.
        SetSimulated(ball, false);
        ball->canPunch = false;
        Tween::MoveY(ball->gameObject(), 2.f, {.duration = 0.3f, .ease = Ease::OutSine, .relative = true});
    }
    if (PlayerCup* cup = Cup()) {
        cup->stopCup();
        cup->Stop = true;
        // The cup is frozen where it is, so its running tweens are killed as well; the fall
        // version leaves them.
        Tween::Kill(cup->gameObject());
    }
    co_await WaitSeconds(0.5f);
    ResetSpring();
    SetToRight();
    PanelIn();
}

// Differs from CreateReviveAni in that the ball isn't lifted and the cup's tween is left running.
// The panel comes after 0.1 + 0.6 = 0.7 s instead of 0.5 s.
Routine CreateLevel::CreateFallReviveAni() {
    ifFall = true;
    reviveState = ReviveState::LeadIn;
    if (GameScene* view = GameScene::instance) view->BeginReviveOffer();
    if (GlassBall* ball = Ball()) {
        ball->canPunch = false;
        SetSimulated(ball, false);
    }
    co_await WaitSeconds(0.1f);
    // The fall's own tween goes on.
    if (PlayerCup* cup = Cup()) {
        cup->stopCup();
        cup->Stop = true;
    }
    co_await WaitSeconds(0.6f);
    PanelIn();
}

void CreateLevel::ResetSpring() {
    PlayerCup* cup = Cup();
    if (!cup || !cup->ifHigh) return;
    if (GameObject* s = cup->Spring[1].Get()) s->SetActive(false);
    if (GameObject* s = cup->Spring[0].Get()) s->SetActive(true);
}

void CreateLevel::SetToRight() {
    GameObject* cupObj = CupObject();
    PlayerCup* cup = Cup();
    if (!cup) return;
    auto* fd = cupObj->GetComponentInParent<FloorData>();
    GameObject* next = fd ? fd->nextCup.Get() : nullptr;
    // True when the next cup is to the right or at the same x: going from x = -1 to x = 2 gives
    // true. With no next cup the old direction stays.
    if (next) cup->toRight = cupObj->transform.position().x <= next->transform.position().x;
}

void CreateLevel::PanelIn() {
    NoBlurCanvus* p = Panel();
    // Without a panel there is no button to press and no countdown to end the offer, so it goes
    // straight to the decline and the level doesn't stay frozen.
    if (!p) {
        Log::Error("[CreateLevel] no revive panel in the scene; the offer is declined");
        reviveState = ReviveState::Counting;
        GameScene::changing = false;
        StartRoutine(noReviveAni());
        return;
    }
    reviveState = ReviveState::Popping;
    if (GameObject* board = p->BlandBoard.Get()) {
        // A board at rest fades up from clear.
        if (!board->activeSelf()) Look::SetAlpha(board, 0);
        board->SetActive(true);
        Look::Fade(board, 0.7f, {.duration = 0.2f, .ease = Ease::InOutSine});
    }
    Bland::Raise(this);
    if (GameObject* g = p->ReviveGroup.Get()) g->SetActive(true);
    if (GameObject* fill = Part(0))
        if (auto* img = fill->GetComponent<Image>()) img->fillAmount = 1;
    for (GameObject* o : {p->ReviveText.Get(), p->ReviveBeer.Get()})
        if (o) Tween::ScaleY(o, 1, {.duration = 0.7f, .ease = Ease::OutElastic});
    if (GameObject* yes = p->ReviveButton.Get()) {
        Handle<GameObject> h(yes);
        Tween::Kill(yes);
        // The pulse starts from the pop's completion because both drive the button's scale. It
        // loops without end until reviveButton or PanelOut kills it.
        Tween::ScaleY(yes, 1, {.duration = 0.7f, .ease = Ease::OutElastic, .onComplete = [h] {
            if (GameObject* b = h.Get())
                Tween::Scale(b, 1.1f, {.duration = 0.5f, .ease = Ease::OutSine, .loops = -1, .loopType = LoopType::Yoyo});
        }});
    }
    if (GameObject* no = p->NoReviveButton.Get()) {
        Handle<CreateLevel> self(this);
        Tween::Kill(no);
        // The countdown hangs on this button's pop: 0.7 s for the pop, 1 s for the lid and 9 s for
        // the fill make 10.7 s until the offer declines itself.
        Tween::ScaleY(no, 1, {.duration = 0.7f, .ease = Ease::OutElastic, .onComplete = [self] {
            if (CreateLevel* f = self.Get()) f->StartCountdown();
        }});
    }
}

void CreateLevel::StartCountdown() {
    // Both buttons return early while the lock is set, so from here on they answer.
    GameScene::changing = false;
    const bool paused = reviveState == ReviveState::AwaitingReward;
    // An offer already waiting for a reward keeps its state; falling back to Counting would make
    // OnVideoRewarded refuse the reward.
    if (reviveState == ReviveState::Popping) reviveState = ReviveState::Counting;
    GameObject* lid = Part(1);
    GameObject* fill = Part(0);
    Handle<CreateLevel> self(this);
    Handle<GameObject> fillH(fill);
    auto countdown = [self, fillH] {
        GameObject* f = fillH.Get();
        if (!f) return;
        // The tween belongs to the fill object, so pausing or killing the tweens of Part(0) holds
        // or ends the countdown.
        Tween::Value(
            f, 1, 0,
            [fillH](float v) {
                if (GameObject* o = fillH.Get())
                    if (auto* img = o->GetComponent<Image>()) img->fillAmount = v;
            },
            {.duration = 9.f, .ease = Ease::InOutSine, .onComplete = [self] {
                 if (CreateLevel* c = self.Get()) c->StartRoutine(c->noReviveAni());
             }});
    };
    if (lid) Tween::ScaleY(lid, 0, {.duration = 1.f, .ease = Ease::InBack, .onComplete = countdown});
    else countdown();
    // A revive asked for while the panel was still popping keeps the countdown still.
    if (paused) {
        // With a lid, the fill's tween has not begun yet and pausing the lid holds it back;
        // without one the fill is already running and is paused itself.
        if (lid) Tween::Pause(lid);
        if (fill) Tween::Pause(fill);
    }
}

// ---- Buttons and the reward --------------------------------------------------------

void CreateLevel::reviveButton() {
    if (GameScene::changing) return;
    const bool waiting = reviveState == ReviveState::AwaitingReward;
    if (!waiting && reviveState != ReviveState::Popping && reviveState != ReviveState::Counting) return;
    // Stops the clock, so the offer can't decline itself while the video plays.
    if (GameObject* o = Part(0)) Tween::Pause(o);
    if (GameObject* o = Part(1)) Tween::Pause(o);
    if (NoBlurCanvus* p = Panel())
        if (GameObject* yes = p->ReviveButton.Get()) {
            Tween::Kill(yes);
            Tween::ScaleY(yes, 0, {.duration = 0.3f, .ease = Ease::InBack});
        }
    PlayGameDb().reviveCount += 1;
    // A second press while the video is up only counts.
    if (waiting) return;
    if (HasVideo()) {
        // Set before the video is shown, since a reward that arrives in any other state is
        // refused.
        reviveState = ReviveState::AwaitingReward;
        if (TzAd* ad = TechMgr::Ad()) ad->ShowVideo();
    } else {
        // With no video ready the press ends in a decline, and one is requested for a later offer.
        LoadVideo();
        StartRoutine(noReviveAni());
    }
}

void CreateLevel::noReviveButton() {
    if (GameScene::changing) return;
    // A decline is also taken while a reward is awaited; noReviveAni then sets Declining, and a
    // reward that comes later revives nothing.
    if (reviveState != ReviveState::Popping && reviveState != ReviveState::Counting &&
        reviveState != ReviveState::AwaitingReward) {
        Log::Info(std::string("[CreateLevel] noReviveButton: no offer to decline (") + ReviveStateName(reviveState) + ")");
        return;
    }
    StartRoutine(noReviveAni());
}

void CreateLevel::OnVideoRewarded(const std::string& type, double amount) {
    if (reviveState != ReviveState::AwaitingReward) {
        Log::Info("[CreateLevel] a video reward (" + type + ", " + std::to_string(amount) +
                  ") came with no revive offer waiting for it; nothing is revived");
        // The shown video is used up all the same; the next offer needs another.
        LoadVideo();
        return;
    }
    // Changed at once, so a second reward for the same offer finds nothing waiting and can't start
    // a second revive.
    reviveState = ReviveState::Reviving;
    if (GameScene* view = GameScene::instance) view->EndReviveOffer();
    StartRoutine(ifFall ? fallReviveAni() : reviveAni());
    LoadVideo();
}

// ---- Closing ------------------------------------------------------------------------

void CreateLevel::PanelOut() {
    NoBlurCanvus* p = Panel();
    if (!p) return;
    // Old tweens are killed first, or the endless pulse and the pop would go on pulling against
    // the closing ones. Killing those on parts 0 and 1 also ends the countdown, so it can't
    // decline an offer that is already settled.
    for (GameObject* o : {p->ReviveText.Get(), p->ReviveBeer.Get(), p->ReviveButton.Get()})
        if (o) Tween::Kill(o);
    // The pulse may have stopped between 1 and 1.1 on both axes, while the closing tween moves y
    // alone.
    if (GameObject* yes = p->ReviveButton.Get()) yes->transform.localScale = {1, 1, 1};
    for (GameObject* o : {p->NoReviveButton.Get(), Part(0), Part(1)})
        if (o) Tween::Kill(o);
    for (GameObject* o : {p->ReviveText.Get(), p->ReviveBeer.Get(), p->ReviveButton.Get()})
        if (o) Tween::ScaleY(o, 0, {.duration = 0.3f, .ease = Ease::InBack});
    if (GameObject* no = p->NoReviveButton.Get()) {
        Handle<GameObject> group = p->ReviveGroup;
        Tween::ScaleY(no, 0, {.duration = 0.3f, .ease = Ease::InBack, .onComplete = [group] {
            if (GameObject* g = group.Get()) g->SetActive(false);
        }});
    }
}

void CreateLevel::BlurDown() {
    if (NoBlurCanvus* p = Panel())
        if (GameObject* board = p->BlandBoard.Get()) {
            Handle<GameObject> h(board);
            Look::Fade(board, 0, {.duration = 0.2f, .ease = Ease::InOutSine, .onComplete = [h] {
                if (GameObject* b = h.Get()) b->SetActive(false);
            }});
        }
    Bland::Lower(this);
}

// Shared by the No button, the end of the countdown, a press with no video and a missing panel.
// After 0.5 s of closing it records the loss, counts the try and hands over to WhiteAni.
Routine CreateLevel::noReviveAni() {
    reviveState = ReviveState::Declining;
    if (GameScene* view = GameScene::instance) view->EndReviveOffer();
    GameScene::changing = true;
    PanelOut();
    co_await WaitSeconds(0.2f);
    BlurDown();
    co_await WaitSeconds(0.3f);

    GameScene::GameOver = true;
    GameScene::changing = false;
    if (GameScene* view = GameScene::instance) {
        view->saveLoseData();
        view->saveRetryData(false);
    }
    GameScene::oneStageAnyliticsAttempNumber += 1;
    // InterstitialPacing reads this count as its number of attempts.
    GameScene::oneStageAttempNumber += 1;
    GameScene::addUpAttempNumber += 1;
    PlayLook::ShowTryLine();
    reviveState = ReviveState::None;
    StartRoutine(WhiteAni());
}

namespace {
/// The failure grey undone: background and every remaining floor in the map's colours.
void Recolour() {
    const auto& pal = Tuner::UIColors[static_cast<size_t>(std::clamp(PlayGameDb().targetMapID, 0, Tuner::MapCount - 1))];
    PlayLook::PaintBackground(pal[12]);
    if (BuildFloors* b = BuildFloors::instance)
        for (auto& cup : b->cupList)
            if (GameObject* c = cup.Get()) CupColor::ColorTheCup(c->Parent());
}
} // namespace

// The part both revives share. It returns after about 0.5 s with the lock still set; the caller
// must release it.
Routine CreateLevel::reviveOpening() {
    GameScene::changing = true;
    co_await EndOfFrame();
    PanelOut();
    co_await WaitSeconds(0.2f);

    Recolour();
    BlurDown();
    ResetSpring();
    SetToRight();
    co_await WaitSeconds(0.3f);
}

// Puts the ball back in a cup that did not fall. It takes about 1.5 s of waits: the floor's
// rebuild is started, the ball's picture shrinks away, the ball goes into the cup unseen and the
// picture springs back.
Routine CreateLevel::reviveAni() {
    co_await reviveOpening();

    if (PlayerCup* cup = Cup()) {
        if (Floor* floor = cup->Floor ? cup->Floor->GetComponent<Floor>() : nullptr) StartRoutine(floor->Rebuld());
        if (cup->fallable) cup->ifLeftFalled = cup->ifRightFalled = false;
    }
    co_await WaitSeconds(0.5f);

    // Only the picture shrinks, and its 0.3 s fits in the 0.4 s wait, so it is gone before the
    // ball is moved.
    if (GlassBall* ball = Ball())
        if (GameObject* img = ball->GlassBallImage.Get()) Tween::Scale(img, 0.f, {.duration = 0.3f, .ease = Ease::InBack});
    co_await WaitSeconds(0.4f);

    if (GlassBall* ball = Ball()) {
        SetSimulated(ball, true);
        ball->inCup = true;
        if (auto* col = ball->gameObject()->GetComponent<CircleCollider2D>()) col->SetEnabled(false);
        ball->intoCup();
        // The rest in the cup releases the lock; the revive holds it a moment longer.
        GameScene::changing = true;
        ball->canPunch = true;
    }
    if (PlayerCup* cup = Cup()) cup->startCup();
    PlayAudio::Sfx(&Audios::Revive);
    co_await WaitSeconds(0.1f);

    GameScene::changing = false;
    GameScene::GameOver = false;
    reviveState = ReviveState::None;
    if (GlassBall* ball = Ball()) {
        if (EffectAni)
            for (auto& e : ball->EffectBar) EffectAni(e.Get());
        if (GameObject* img = ball->GlassBallImage.Get()) Tween::Scale(img, 1.f, {.duration = 0.5f, .ease = Ease::OutBack});
    }
}

// Brings back a cup that fell with its ball: both are shrunk to nothing, the cup is set above its
// old height, both pop up, and the cup drops into place before the ball's physics returns.
Routine CreateLevel::fallReviveAni() {
    co_await reviveOpening();

    if (PlayerCup* cup = Cup()) {
        GameObject* c = cup->gameObject();
        if (Floor* floor = cup->Floor ? cup->Floor->GetComponent<Floor>() : nullptr) StartRoutine(floor->Rebuld());
        if (cup->fallable) cup->ifLeftFalled = cup->ifRightFalled = false;
        c->transform.localScale = {0, 0, 1};
        if (GlassBall* ball = Ball()) {
            ball->gameObject()->transform.localScale = {0, 0, 1};
            Tween::Kill(ball->gameObject());
        }
        Tween::Kill(c);
        // Layout units on the floor: 200 above where it stood, in the middle.
        c->transform.localPosition = {0, (heightOfTheCup + 200) / 100.f, 0};
        c->transform.localRotation = static_cast<float>(Random::Range(-21, 20));
        cup->falling = false;
        cup->ShowFloorNumber();
        // reviveOpening set the direction from the fallen cup's place; the cup now stands at x =
        // 0, so it is worked out again.
        SetToRight();
    }
    co_await EndOfFrame();

    PlayAudio::Sfx(&Audios::Revive);
    if (PlayerCup* cup = Cup()) Tween::Scale(cup->gameObject(), 1.f, {.duration = 0.8f, .ease = Ease::OutElastic});
    if (GlassBall* ball = Ball()) Tween::Scale(ball->gameObject(), 1.f, {.duration = 0.8f, .ease = Ease::OutElastic});
    co_await WaitSeconds(0.2f);

    if (PlayerCup* cup = Cup()) {
        Tween::MoveY(cup->gameObject(), -2.f, {.duration = 0.5f, .ease = Ease::OutBounce, .relative = true});
        Tween::LocalRotate(cup->gameObject(), 0, {.duration = 0.5f, .ease = Ease::InOutSine});
    }
    co_await WaitSeconds(0.5f);

    ResetSpring();
    if (GlassBall* ball = Ball()) {
        SetSimulated(ball, true);
        ball->canPunch = true;
    }
    GameScene::GameOver = false;
    GameScene::changing = false;
    reviveState = ReviveState::None;
    if (PlayerCup* cup = Cup()) cup->startCup();
}
