/*
 * Carries the ball through one try: the drop into the start cup, each shot, and the landing or
 * floor touch that follows. TheCup stays the cup last landed in during flight, so a landing can
 * tell a new cup from a fall back into the old one. A shot clears `inCup` and takes the
 * GameScene::changing lock; a landing sets `inCup` again, and intoCup returns the lock.
 * GameScene::GameOver closes the try: shots and landings are then refused, and a floor touch has
 * only its physical effects.
 */
#include "play/GlassBall.h"
#include "core/Look.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzStats/TzStats.h"
#include "levels/Tuner.h"
#include "play/BallMoves.h"
#include "play/BuildFloors.h"
#include "play/CreateLevel.h"
#include "play/CupColor.h"
#include "play/DarkAreaBar.h"
#include "play/Floor.h"
#include "play/HandSmoke.h"
#include "play/FloorData.h"
#include "play/MovingCup.h"
#include "play/PlayDb.h"
#include "play/PlayLook.h"
#include "play/PlayerCup.h"
#include "core/GameScene.h"
#include "play/PlayAudio.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/anim/Tween.h"
#include "platform/device/Device.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Text.h"

#include <algorithm>

using namespace eng;

namespace {
// The floor's data sits on the cup's parent; a cup without a parent or without that data gives
// null, which callers treat as no floor.
FloorData* FloorOf(GameObject* cup) { return cup && cup->Parent() ? cup->Parent()->GetComponent<FloorData>() : nullptr; }
GameObject* NextCupOf(GameObject* cup) {
    FloorData* fd = FloorOf(cup);
    return fd ? fd->nextCup.Get() : nullptr;
}
const auto* MapPalette(int map) { return &Tuner::UIColors[static_cast<size_t>(std::clamp(map, 0, Tuner::MapCount - 1))]; }
} // namespace

GlassBall::Launch GlassBall::LaunchFor(const PlayerCup& cup) {
    return LaunchFor(cup.ifHigh, cup.ifNarrow, cup.ifTilt, cup.ifTiltLeft);
}

GlassBall::Launch GlassBall::LaunchFor(bool ifHigh, bool ifNarrow, bool ifTilt, bool ifTiltLeft) {
    // The sign of the divisor gives the direction. With a force of 20 and an angle of 9, say, `vx`
    // is 2, or -2 for a left tilt.
    const float d = ifTiltLeft ? -90.f : 90.f;
    Launch l;
    // Tested before narrow, so a cup with both flags launches with the high force.
    if (ifHigh) {
        l.vy = Tuner::highBallForce;
        l.vx = ifTilt ? Tuner::highBallForce * Tuner::tileAngle / d : 0;
    } else if (ifNarrow) {
        // The sideways part keeps the basic force.
        l.vy = Tuner::narrowBallForce;
        l.vx = ifTilt ? Tuner::basicBallForce * Tuner::tileAngle / d : 0;
    } else {
        l.vy = Tuner::basicBallForce;
        l.vx = ifTilt ? Tuner::basicBallForce * Tuner::tileAngle / d : 0;
    }
    return l;
}

// Height of the resting ball, handed to BallMoves::RestIn by intoCup. Narrow is tested first here.
float GlassBall::RestHeight(const PlayerCup& cup) { return cup.ifNarrow ? 1.7f : cup.ifHigh ? 1.3f : 0.7f; }

// Null before the first landing as well as for a cup without a PlayerCup, so callers have to test
// it.
PlayerCup* GlassBall::Cup() const { return TheCup ? TheCup->GetComponent<PlayerCup>() : nullptr; }

// Published from creation: the results writers read the ball of a try that
// ends before its first frame.
void GlassBall::Awake() { instance = this; }

void GlassBall::Start() {
    GameScene::isInLevelMode = true;
    GameObject* shoot = nullptr;
    if (GameScene::instance && GameScene::instance->ShootButton) shoot = GameScene::instance->ShootButton.Get();
    else if (CreateLevel::instance && CreateLevel::instance->ShootButton) shoot = CreateLevel::instance->ShootButton.Get();
    // The shoot area may outlive the ball, so the callback holds a handle and does nothing once
    // the ball is gone.
    Handle<GlassBall> self(this);
    BallMoves::BindShootArea(shoot, [self] {
        if (GlassBall* b = self.Get()) b->ShootBallBasic();
    });
    startTime = static_cast<float>(Time::time());
    GameDb& db = PlayGameDb();
    if (db.GameLevel >= 0 && db.GameLevel < static_cast<int>(db.levelList.size())) {
        auto& entry = db.levelList[static_cast<size_t>(db.GameLevel)];
        // The entry time is taken only while `retryFirstPass` is 0; later tries leave the stored
        // value alone.
        if (entry.retryFirstPass == 0 && TechMgr::Stats())
            entry.enterLevelAppTime = static_cast<float>(TechMgr::Stats()->AccumAppTimeInSeconds());
    }
    instance = this;
    if (Hand) Hand->SetActive(false);
    inCup = false;
    // Counts down from the last index, one for each new cup after the start cup. With 10 floors it
    // starts at 9 and the first new cup makes it 8, the value at which LandCup fades the special
    // text.
    nowCupNumber = static_cast<int>(PlayLevel().FloorList.size()) - 1;
    if (GameScene::instance) {
        if (GameScene::instance->NewHighText) GameScene::instance->NewHighText->SetActive(false);
        if (GameScene::instance->HeartGroup) GameScene::instance->HeartGroup->SetActive(false);
    }
    StartRoutine(BallBegin());
}

void GlassBall::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Brings the ball in by scaling it, and only afterwards enables its collider and sets its gravity.
// With `ifLevelUpStall` set it waits 0.8 s first and the scaling is animated; otherwise the size
// is set with a zero-length tween.
Routine GlassBall::BallBegin() {
    co_await EndOfFrame();
    const int map = Tuner::thisButtonGroup(PlayGameDb().GameLevel);
    Look::SetRgb(innerCube.Get(), (*MapPalette(map))[12]);
    GameObject* self = gameObject();
    const float size = Tuner::PlayerCupSize;
    if (CreateLevel::ifLevelUpStall) {
        co_await WaitSeconds(0.8f);
        if (size < 1) {
            Tween::Scale(self, size, {.duration = 0.5f, .ease = Ease::OutBack});
            co_await EndOfFrame();
        } else {
            Tween::Scale(self, 1, {.duration = 0.5f, .ease = Ease::OutBack});
            co_await WaitSeconds(0.5f);
            co_await EndOfFrame();
        }
    } else {
        Tween::Scale(self, size < 1 ? size : 1, {.duration = 0, .ease = Ease::OutBack});
        co_await EndOfFrame();
    }
    if (auto* c = self->GetComponent<CircleCollider2D>()) c->SetEnabled(true);
    // Cleared here rather than in Start, so a value left over from an earlier try keeps refusing
    // shots and landings until the ball is ready.
    GameScene::GameOver = false;
    auto* rb = self->GetComponent<Rigidbody2D>();
    if (CreateLevel::ifLevelUpStall) {
        // The flag is read twice in this routine, so it can be cleared only at the second reading.
        CreateLevel::ifLevelUpStall = false;
        if (rb) rb->SetVelocity({0, 10});
    }
    if (rb) rb->SetGravityScale(6);
}

void GlassBall::ShootBallBasic() {
    // `inCup` stays true until the punch lands, so it cannot stop a second press during the swing.
    // `canPunch` does: it drops at the first press and returns only with a landing.
    if (!inCup || GameScene::GameOver || !canPunch || GameScene::changing) return;
    canPunch = false;
    StartRoutine("ShootAni", ShootAni());
}

Routine GlassBall::ShootAni() {
    GameObject* self = gameObject();
    // The shot keeps its own handle to the cup it began on, because TheCup may change while the
    // routine waits.
    Handle<GameObject> cupObj = TheCup;
    PlayerCup* C = Cup();
    if (!C) co_return;
    Handle<PlayerCup> cupH(C);
    // False once the cup is destroyed or a landing elsewhere has set its Stop.
    auto runs = [cupH] { return cupH && !cupH->Stop; };

    // Started before the swing, so the first rescue interval includes the punch time.
    StartRoutine("stuckBallExit", stuckBallExit());
    GameScene::changing = true;
    // Marks the lock as this shot's own, so that intoCup knows it may release it.
    shotHoldsLock = true;
    keepCombo = C->keepCombo;
    co_await EndOfFrame();

    if (!cupH) co_return;
    Floor* slab = C->Floor ? C->Floor->GetComponent<Floor>() : nullptr;
    // Reverses DisableCupColliders, which the landing called, before the ball leaves.
    if (slab) Floor::SetCupColliders(slab->CupCollidersBox, slab->CupCollidersCircle, true);
    if (Hand) {
        Hand->SetActive(true);
        Tween::LocalRotate(Hand.Get(), 0, {.duration = Tuner::PunchTime, .ease = Ease::InSine});
    }
    // Matches the length of the hand's swing, so that sound, smoke and punch come as the hand
    // arrives.
    co_await WaitSeconds(Tuner::PunchTime);

    PlayAudio::Sfx(&Audios::Punch);
    if (Hand)
        if (auto* smoke = Hand->GetComponent<HandSmoke>()) smoke->CreateSmoke();
    if (runs()) BallMoves::PunchCup(cupObj.Get(), C->restLocalY);
    // From here a cup contact counts as a landing again. Clearing it before the wait would let the
    // ball, still resting in the cup, land there once more.
    inCup = false;
    BallMoves::Leave(self, cupObj.Get());
    // Update measures the fall from this slab. It is unset before the first shot, so the drop into
    // the start cup is not checked.
    m_launchSlab = C->Floor;
    co_await EndOfFrame();

    // The raw pointer `C` is used again below, so the cup's handle must be tested after each wait.
    if (!cupH) co_return;
    Launch l = LaunchFor(*C);
    BallMoves::Throw(self, l.vx, l.vy, l.gravityScale);
    co_await BallMoves::AfterThrow(cupH, Hand);
}

// The landing handlers and FloorTouch stop this routine by name; the `inCup` test ends it by
// itself if the ball already rests when the interval runs out.
Routine GlassBall::stuckBallExit() {
    // Repeats: a ball that stays stuck is kicked again every interval.
    while (true) {
        co_await WaitSeconds(kRescueInterval);
        if (inCup) co_return;
        BallMoves::Kick(gameObject());
    }
}

// Ends the try for a ball that has dropped below its launch floor without a floor contact having
// ended it. FloorTouch sets GameOver, so this fires once for a try; a slab without a Floor
// component costs only the red bar.
void GlassBall::Update() {
    if (inCup || GameScene::GameOver || !m_launchSlab) return;
    float slabY = m_launchSlab->transform.position().y;
    if (gameObject()->transform.position().y < slabY - kBelowLaunchFloor) {
        Log::Info("play", "the ball fell below its launch floor: a floor touch");
        FloorTouch(m_launchSlab->GetComponent<Floor>());
    }
}

void GlassBall::OnTriggerEnter2D(const Collider2DRef& other) {
    auto* rb = gameObject()->GetComponent<Rigidbody2D>();
    if (other.CompareTag("EnableBar")) {
        // Turns the ball solid, so that later contacts arrive in OnCollisionEnter2D, where
        // landings are handled.
        if (auto* c = gameObject()->GetComponent<CircleCollider2D>()) c->SetTrigger(false);
    } else if (other.CompareTag("Wall")) {
        if (rb) {
            // A trigger contact gets no bounce from the physics, so the sideways speed is reversed
            // by hand: (3, 5) becomes (-3, 5).
            Vec2 v = rb->velocity();
            rb->SetVelocity({-v.x, v.y});
        }
        StarBurst();
        PlayAudio::Sfx(&Audios::TouchFloor);
    }
}

void GlassBall::StarBurst() {
    eng::World& w = *gameObject()->world();
    GameObject* star = SceneLoader::Instantiate(w, StarPartical, gameObject());
    if (!star) return;
    star->transform.localPosition = {0, 0, 0};
    Handle<GameObject> h(star);
    // The star may be gone before the half second is over, hence the handle.
    Tween::DelayedCall(gameObject(), 0.5f, [h, &w] {
        if (GameObject* o = h.Get()) w.Destroy(o);
    });
}

void GlassBall::ShowLucky() { BallMoves::ShowLucky(*gameObject()->world(), LuckyText, TheCup.Get()); }

void GlassBall::DisableCupColliders(GameObject* cup) {
    auto* pc = cup ? cup->GetComponent<PlayerCup>() : nullptr;
    Floor* slab = pc && pc->Floor ? pc->Floor->GetComponent<Floor>() : nullptr;
    if (slab) Floor::SetCupColliders(slab->CupCollidersBox, slab->CupCollidersCircle, false);
}

// Sorts contacts by tag. The cup is the parent of the bottom that was hit, so the landing handlers
// receive that parent. Floor contacts pass even after GameOver, because FloorTouch makes that test
// itself.
void GlassBall::OnCollisionEnter2D(const Collision2D& c) {
    const std::string& tag = c.tag();
    GameObject* other = c.gameObject();
    GameObject* cup = other ? other->Parent() : nullptr;
    // A bounce into a cup after the try has ended counts nothing.
    if (tag == "FirstCupButtom" && !inCup && !GameScene::GameOver) LandFirstCup(cup);
    else if (tag == "CupButtom" && !inCup && !GameScene::GameOver) LandCup(cup);
    else if (tag == "TopCupButtom" && !GameScene::GameOver && !inCup) LandTopCup(cup);
    else if (tag == "Floor") FloorTouch(other ? other->GetComponentInParent<Floor>() : nullptr);
    else if (tag == "CupEdge") PlayAudio::Ice();
    else if (tag == "Wall") {
        StarBurst();
        PlayAudio::Ice();
    }
}

void GlassBall::LandFirstCup(GameObject* cup) {
    if (!cup) return;
    StopRoutine("stuckBallExit");
    canPunch = true;
    // A different cup means the first drop. The same cup means that a shot fell back in, which
    // earns the lucky text and leaves the cups' state alone.
    if (cup != TheCup.Get()) {
        TheCup = Handle<GameObject>(cup);
        GameObject* next = NextCupOf(cup);
        if (next)
            if (auto* mc = next->GetComponent<MovingCup>()) mc->SetEnabled(true);
        if (auto* pc = cup->GetComponent<PlayerCup>()) {
            pc->SetEnabled(true);
            // Set only when the next cup is level with this one or to its right; otherwise
            // `toRight` keeps its value.
            if (next && cup->transform.position().x <= next->transform.position().x) pc->toRight = true;
        }
    } else {
        ShowLucky();
    }
    DisableCupColliders(cup);
    // Without gravity the ball can be held at its resting height. TheCup has to be set by now,
    // since intoCup reads it.
    if (auto* rb = gameObject()->GetComponent<Rigidbody2D>()) rb->SetGravityScale(0);
    inCup = true;
    intoCup();
}

// Handles a landing in any cup between the start and the top. A new cup advances the count,
// scrolls the level, stops the old cup, wakes the one above and may build another floor; a fall
// back only shows the lucky text. Both then settle the ball in the same way.
void GlassBall::LandCup(GameObject* cup) {
    if (!cup) return;
    StopRoutine("stuckBallExit");
    canPunch = true;
    auto* pc = cup->GetComponent<PlayerCup>();
    const levelData& level = PlayLevel();
    const int floors = static_cast<int>(level.FloorList.size());
    if (cup != TheCup.Get()) {
        GameObject* left = TheCup.Get();
        // Read before TheCup is replaced: the cup just left decides the scroll distance and still
        // has to be stopped.
        PlayerCup* leftCup = Cup();
        nowCupNumber -= 1;
        if (nowCupNumber == floors - 2 && BuildFloors::instance && BuildFloors::instance->SpecialText)
            Look::Fade(BuildFloors::instance->SpecialText.Get(), 0, {.duration = 0.5f, .ease = Ease::InOutSine});
        if (leftCup && leftCup->ifBlock && leftCup->BlockItem)
            Look::Fade(leftCup->BlockItem.Get(), 0.2f, {.duration = 0.5f, .ease = Ease::InOutSine});
        // Leaving a high cup scrolls two steps of 5.4 instead of one.
        if (World)
            Tween::MoveY(World.Get(), leftCup && leftCup->ifHigh ? -10.8f : -5.4f,
                         {.duration = 0.3f, .ease = Ease::InOutSine, .relative = true});
        if (leftCup) leftCup->Stop = true;
        (void)left;
        TheCup = Handle<GameObject>(cup);
        GameObject* above = NextCupOf(cup);
        if (above)
            if (auto* mc = above->GetComponent<MovingCup>()) mc->SetEnabled(true);
        if (DarkAreaBar::instance) DarkAreaBar::instance->darkDetect();
        if (BuildFloors* b = BuildFloors::instance) {
            // Wind zones lower than one unit above the new cup go off. With the cup at y 2, a zone
            // at 2.5 is hidden and one at 3.5 stays.
            float limit = cup->transform.position().y + 1;
            for (auto& z : b->windZoneList)
                if (z && z->transform.position().y < limit) z->SetActive(false);
            // One more floor for each new cup, until the level's full number has been built.
            if (BuildFloors::nowFloorCount < floors) b->StartRoutine(b->BuildFloor(1));
        }
        if (!LightImage.empty() && LightImage[0])
            Tween::Scale(LightImage[0].Get(), pc && pc->ifHigh ? 2.3f : 1.2f, {.duration = 0.5f, .ease = Ease::InOutSine});
        // The cup has to hold still under the ball: its tweens and its parent's are killed, the
        // parent's turn is reset, and Stop is set.
        if (auto* mc = cup->GetComponent<MovingCup>()) {
            if (GameObject* p = cup->Parent()) {
                p->transform.localRotation = 0;
                Tween::Kill(p);
            }
            Tween::Kill(cup);
            mc->Stop = true;
        }
        if (pc) {
            pc->SetEnabled(true);
            if (above && cup->transform.position().x <= above->transform.position().x) pc->toRight = true;
            if (pc->EnableBar) pc->EnableBar->SetActive(false);
        }
        // Landing colours: the slab and its side pieces, their shadows, the label.
        const auto& pal = *MapPalette(PlayGameDb().targetMapID);
        if (FloorData* fd = FloorOf(cup)) {
            Look::SetRgb(fd->FloorImage.Get(), pal[13]);
            if (fd->FloorImage) Look::SetRgb(fd->FloorImage->Find("Shadow"), pal[14]);
        }
        if (pc && pc->Floor)
            if (auto* slab = pc->Floor->GetComponent<Floor>())
                for (const auto* side : {&slab->LeftFallFloor, &slab->RightFallFloor})
                    for (auto& piece : *side) {
                        Look::SetRgb(piece.Get(), pal[13]);
                        if (piece) Look::SetRgb(piece->Find("Shadow"), pal[14]);
                    }
        if (pc) Look::SetRgb(pc->LevelText.Get(), pal[17]);
    } else {
        ShowLucky();
    }
    DisableCupColliders(cup);
    if (pc && pc->ifHigh) {
        if (pc->Spring[0]) pc->Spring[0]->SetActive(true);
        if (pc->Spring[1]) pc->Spring[1]->SetActive(false);
    }
    PlayAudio::Ice();
    if (auto* rb = gameObject()->GetComponent<Rigidbody2D>()) rb->SetGravityScale(0);
    inCup = true;
    intoCup();
    if (CreateLevel::EffectAni)
        for (auto& e : EffectBar) CreateLevel::EffectAni(e.Get());
}

// Ends the try as a win. The lights fade, the ball is fixed to the top cup, and either the
// StartTopAni hook or the next level's creation takes over.
void GlassBall::LandTopCup(GameObject* cup) {
    if (!cup) return;
    StopRoutine("stuckBallExit");
    for (size_t i = 0; i < LightImage.size() && i < 5; ++i) {
        // Each callback keeps its own handle, as a light may be destroyed during its fade.
        Handle<GameObject> h = LightImage[i];
        Look::Fade(h.Get(), 0, {.duration = 0.3f, .ease = Ease::InOutSine, .onComplete = [h] {
            if (GameObject* o = h.Get()) o->SetActive(false);
        }});
    }
    gameObject()->transform.SetRotation(0);
    PlayerCup* leftCup = Cup();
    if (leftCup && leftCup->ifBlock && leftCup->BlockItem)
        Look::Fade(leftCup->BlockItem.Get(), 0.2f, {.duration = 0.5f});
    // Set ahead of the remaining steps, so that no later contact counts as a landing and Update
    // stops checking for a fall.
    GameScene::GameOver = true;
    if (cup != TheCup.Get()) {
        if (TheCup) Tween::Kill(TheCup.Get());
        if (leftCup) leftCup->Stop = true;
        if (World)
            Tween::MoveY(World.Get(), leftCup && leftCup->ifHigh ? -10.8f : -5.4f,
                         {.duration = 0.3f, .ease = Ease::InOutSine, .relative = true});
        TheCup = Handle<GameObject>(cup);
        if (auto* mc = cup->GetComponent<MovingCup>()) {
            Tween::Kill(cup);
            mc->Stop = true;
        }
        auto* pc = cup->GetComponent<PlayerCup>();
        // The slab stops being a trigger and becomes solid.
        if (pc && pc->Floor)
            if (auto* box = pc->Floor->GetComponent<BoxCollider2D>()) box->SetTrigger(false);
        const auto& pal = *MapPalette(PlayGameDb().targetMapID);
        if (FloorData* fd = FloorOf(cup)) {
            Look::SetRgb(fd->FloorImage.Get(), pal[13]);
            if (fd->FloorImage) Look::SetRgb(fd->FloorImage->Find("Shadow"), pal[14]);
        }
    }
    PlayAudio::Ice();
    // Takes the ball out of the physics simulation before intoTopCup places it by hand.
    if (auto* rb = gameObject()->GetComponent<Rigidbody2D>()) rb->SetSimulated(false);
    inCup = true;
    intoTopCup();
    if (CreateLevel::EffectAni)
        for (auto& e : EffectBar) CreateLevel::EffectAni(e.Get());
    if (Hand) Hand->SetActive(false);
    if (StartTopAni) StartTopAni(cup);
    else if (CreateLevel::instance) {
        // Without a hook the next level is created after 1 s; the handle covers a flow destroyed
        // in the meantime.
        Handle<CreateLevel> flow(CreateLevel::instance);
        Tween::DelayedCall(gameObject(), 1.f, [flow] {
            if (CreateLevel* f = flow.Get()) f->createLevel();
        });
    }
    if (GameScene* view = GameScene::instance) {
        view->saveWinData();
        view->saveRetryData(true);
    }
}

void GlassBall::FloorTouch(Floor* slab) {
    Device::Vibrate();
    StopRoutine("stuckBallExit");
    auto* rb = gameObject()->GetComponent<Rigidbody2D>();
    // Runs on every touch, even after the try is over, so a bouncing ball keeps losing speed: 10
    // becomes 8, then 6.4.
    if (rb) rb->SetVelocity(rb->velocity() * 0.8f);
    // Both branches below set GameOver, so the rest runs once for a try.
    if (GameScene::GameOver) return;
    const Color grey = Color::Bytes(23, 23, 23);
    PlayLook::PaintBackground(grey, true);
    if (BuildFloors* b = BuildFloors::instance)
        for (auto& cup : b->cupList)
            if (cup) CupColor::GrayScaleTheCup(cup->Parent());
    const levelData& level = PlayLevel();
    // The count runs downwards, so a value below half means that more than half the climb is done:
    // with 10 floors, from the fifth new cup on, when it reaches 4. Multiplying by 0.5 keeps the
    // fraction for odd counts: with 9 floors the limit is 4.5 and 4 qualifies, where integer
    // division would refuse it.
    if (nowCupNumber < static_cast<double>(level.FloorList.size()) * 0.5 && PlayGameDb().GameLevel >= 5 && canRevive &&
        CreateLevel::HasVideo()) {
        // Spent as the offer starts; while it stays false, another fall goes straight to
        // GameOverAni.
        canRevive = false;
        PlayAudio::Sfx(&Audios::Fail);
        PlayAudio::Sfx(&Audios::TouchFloor);
        GameScene::GameOver = true;
        if (slab) slab->CreateRedBar(gameObject());
        if (CreateLevel::instance) StartRoutine(CreateLevel::instance->CreateReviveAni());
    } else {
        CreateLevel::LoadVideo();
        PlayAudio::Sfx(&Audios::TouchFloor);
        GameScene::GameOver = true;
        if (slab) slab->CreateRedBar(gameObject());
        StartRoutine(GameOverAni());
    }
}

void GlassBall::intoCup() {
    // Only the shot's own lock: the drop into the start cup can come while a
    // boss intro or the options board holds it, and they release it themselves.
    if (shotHoldsLock) {
        shotHoldsLock = false;
        GameScene::changing = false;
    }
    // A cup without a PlayerCup has no resting height, so the ball only stops spinning.
    PlayerCup* pc = Cup();
    if (!pc) {
        if (auto* rb = gameObject()->GetComponent<Rigidbody2D>()) rb->SetAngularVelocity(0);
        return;
    }
    BallMoves::RestIn(gameObject(), TheCup.Get(), RestHeight(*pc));
}

// Places the ball by hand at an offset that suits the cup: 0.7 above it on ordinary levels, by
// cocktail type on boss levels. The position is set before the ball becomes the cup's child.
void GlassBall::intoTopCup() {
    GameObject* self = gameObject();
    auto* rb = self->GetComponent<Rigidbody2D>();
    if (rb) rb->SetAngularVelocity(0);
    if (!TheCup) return;
    Vec3 c = TheCup->transform.position();
    const levelData& level = PlayLevel();
    if (!level.isBoss) {
        self->transform.SetPosition({c.x, c.y + 0.7f, -1});
    } else {
        // The hook, when set, overrides the type stored in the level.
        int type = CreateLevel::CocktailTypeOf ? CreateLevel::CocktailTypeOf(TheCup.Get()) : level.cocktailType;
        switch (type) {
        case 0: case 7: self->transform.SetPosition({c.x, c.y + 2.0f, -1}); break;
        case 1: case 2: case 5: case 8: self->transform.SetPosition({c.x, c.y + 0.7f, -1}); break;
        case 3: case 6: self->transform.SetPosition({c.x, c.y + 1.9f, -1}); break;
        case 4: self->transform.SetPosition({c.x + 0.35f, c.y + 0.7f, -1}); break;
        // An unlisted type leaves the ball where it touched the cup.
        default: break;
        }
    }
    self->SetParent(TheCup.Get(), true);
    // A static body is not moved by forces or gravity, so the ball keeps its place in the cup.
    if (rb) rb->SetBodyType(BodyType::Static);
}

Routine GlassBall::GameOverAni() {
    co_await EndOfFrame();
    if (GameScene* view = GameScene::instance) {
        view->saveLoseData();
        view->saveRetryData(false);
    }
    co_await EndOfFrame();
    // Raised only after both saves, which therefore run with the counts as they stood during the
    // try.
    GameScene::oneStageAnyliticsAttempNumber += 1;
    GameScene::oneStageAttempNumber += 1;
    PlayLook::ShowTryLine();
    // The ball hosts this routine although CreateLevel supplies it, so destroying the ball cuts it
    // off.
    if (CreateLevel::instance) StartRoutine(CreateLevel::instance->WhiteAni());
}
