/*
 * Runs the ball through an endless run as a loop of shot, flight and landing. ShootBallBasic
 * starts ShootAni, which winds up, punches the cup and throws the ball; a collision with a cup's
 * bottom then leads to LandFirstCup or LandCup, which take over the new cup and end in Settle and
 * intoCup. LandCup also drives the rest of the run: score, world scroll, the next floor and the
 * best-score banner. The flags inCup, canPunch and fly tell the parts which phase it is, and
 * stuckBallExit and Update catch flights that do not end in a cup.
 */
#include "endless/GlassBallInfinity.h"
#include "core/Look.h"

#include "core/GameScene.h"
#include "endless/BuildInfinity.h"
#include "endless/CreateLevelInfinity.h"
#include "endless/Rocket.h"
#include "endless/Spring.h"
#include "levels/Tuner.h"
#include "play/BallMoves.h"
#include "play/DarkAreaBar.h"
#include "play/EffectBar.h"
#include "play/Floor.h"
#include "play/FloorData.h"
#include "play/HandSmoke.h"
#include "play/MovingCup.h"
#include "play/PlayAudio.h"
#include "play/PlayDb.h"
#include "play/PlayerCup.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/anim/Tween.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTween.h"

#include <cmath>

using namespace eng;

namespace {
// The floor record sits on the cup's parent. A null cup, or one without a parent, gives null, so
// calls can be chained as in FloorOf(NextCupOf(cup)).
FloorData* FloorOf(GameObject* cup) { return cup && cup->Parent() ? cup->Parent()->GetComponent<FloorData>() : nullptr; }
GameObject* NextCupOf(GameObject* cup) {
    FloorData* fd = FloorOf(cup);
    return fd ? fd->nextCup.Get() : nullptr;
}
void Show(const Handle<GameObject>& h, bool on) {
    if (GameObject* o = h.Get()) o->SetActive(on);
}
void CupColliders(PlayerCup* pc, bool on) {
    Floor* slab = pc && pc->Floor ? pc->Floor->GetComponent<Floor>() : nullptr;
    if (slab) Floor::SetCupColliders(slab->CupCollidersBox, slab->CupCollidersCircle, on);
}
} // namespace

GlassBallInfinity::Launch GlassBallInfinity::LaunchFor(bool ifHigh, bool ifNarrow, bool ifTilt, bool ifTiltLeft) {
    // The sign of d picks the side: with a tileAngle of 9, a right tilt gives vx = G * 9 / 90, a
    // tenth of G, and a left tilt minus a tenth. High is tested before narrow, so a cup with both
    // flags gets the high force.
    const float d = ifTiltLeft ? -90.f : 90.f;
    Launch l;
    const float F = ifHigh ? Tuner::highBallForce : ifNarrow ? Tuner::narrowBallForce : Tuner::basicBallForce;
    // The narrow shot's sideways part keeps the basic force.
    const float G = ifHigh ? Tuner::highBallForce : Tuner::basicBallForce;
    l.vy = F;
    l.vx = ifTilt ? G * Tuner::tileAngle / d : 0;
    return l;
}

// Narrow is tested first here, the other way round from LaunchFor: a cup with both flags rests the
// ball at 1.7.
float GlassBallInfinity::RestHeight(bool ifHigh, bool ifNarrow) { return ifNarrow ? 1.7f : ifHigh ? 1.3f : 0.7f; }

PlayerCup* GlassBallInfinity::Cup() const { return TheCup ? TheCup->GetComponent<PlayerCup>() : nullptr; }

// Published at creation: the results writers and the hub read the ball of a
// run that is left before its first frame.
void GlassBallInfinity::Awake() {
    instance = this;
    gamePoint = 0;
    extraLife = 0;
    comboCount = 0;
    keepCombo = false;
    // Kinds carried over from the last run would name its cups in this run's record.
    nowCupType = 0;
    nextCupType = 0;
}

void GlassBallInfinity::Start() {
    GameScene::isInLevelMode = false;
    gamePoint = 0;
    extraLife = 0;
    GameScene* view = GameScene::instance;
    Handle<GlassBallInfinity> self(this);
    // The button belongs to the scene view and can outlive this ball, so the press goes through a
    // handle and does nothing once the ball is gone.
    BallMoves::BindShootArea(view ? view->ShootButton.Get() : nullptr, [self] {
        if (GlassBallInfinity* b = self.Get()) b->ShootBallBasic();
    });
    // Level 1's entry time is not written: an endless run is not level 1.
    instance = this;
    keepCombo = false;
    comboCount = 0;
    if (view) {
        // These pictures belong to the view and carry over from run to run, so size, turn and
        // alpha are all put back.
        for (const auto* h : {&view->ExtraLifeCircle, &view->ExtraLifeCircleRainbow, &view->ExtraLifeEmptyHeart})
            if (GameObject* o = h->Get()) {
                o->SetActive(true);
                o->transform.localScale = {1, 1, 1};
                o->transform.localRotation = 0;
                Look::SetAlpha(o, 1);
            }
        if (GameObject* heart = view->ExtraLifeHeart.Get()) {
            heart->SetActive(true);
            heart->transform.localScale = {0, 0, 1};
        }
        if (GameObject* ring = view->ExtraLifeCircleRainbow.Get())
            if (auto* img = ring->GetComponent<Image>()) img->fillAmount = 0;
    }
    Show(Hand, false);
    inCup = false;
    if (view) {
        // A banner of the last run may have left a tween running on them.
        if (GameObject* light = view->NewHighLight.Get()) {
            // Killed first, since a tween still running would overwrite the scale set on the next
            // line.
            Tween::Kill(light);
            light->transform.localScale = {0, 1, 1};
        }
        if (GameObject* text = view->NewHighText.Get()) {
            Tween::Kill(text);
            text->transform.localScale = {1, 1, 1};
            Look::SetText(text, "BEST: " + std::to_string(PlayGameDb().endlessHighestScore));
            text->SetActive(true);
        }
        Show(view->HeartGroup, true);
        Show(view->TopTryText, false);
    }
    // The hearts show this run's lives from its start (0), not the last run's.
    checkLife();
    StartRoutine("BallBegin", BallBegin());
}

void GlassBallInfinity::OnDestroy() {
    if (instance == this) instance = nullptr;
}

Routine GlassBallInfinity::BallBegin() {
    GameObject* self = gameObject();
    // Copied before the first wait, so the whole routine keeps to one branch; the flag itself is
    // cleared further down, after the waits.
    const bool stall = CreateLevelInfinity::ifLevelUpStall;
    co_await NextFrame();
    const float size = Tuner::PlayerCupSize;
    if (stall) {
        co_await WaitSeconds(0.3f);
        // The scale is capped at 1. Below that the routine goes on a frame after the growth
        // starts, otherwise it waits the growth out: the collider comes on about 0.3 s in for a
        // size of 0.8, and about 0.8 s in for a size of 1.
        Tween::Scale(self, size < 1 ? size : 1.f, {.duration = 0.5f, .ease = Ease::OutBack});
        if (size < 1) co_await NextFrame();
        else {
            co_await WaitSeconds(0.5f);
            co_await NextFrame();
        }
    } else {
        Tween::Scale(self, size < 1 ? size : 1.f, {.duration = 0, .ease = Ease::OutBack});
        co_await NextFrame();
    }
    if (auto* c = self->GetComponent<CircleCollider2D>()) c->SetEnabled(true);
    GameScene::GameOver = false;
    Show(Hand, true);
    auto* rb = self->GetComponent<Rigidbody2D>();
    if (stall) {
        CreateLevelInfinity::ifLevelUpStall = false;
        // The new run's ball hops up first; the gravity set below then brings it down towards the
        // first cup.
        if (rb) rb->SetVelocity({0, 10});
    }
    if (rb) rb->SetGravityScale(6);
}

void GlassBallInfinity::ShootBallBasic() {
    if (!inCup || GameScene::GameOver || !canPunch || GameScene::changing) return;
    PlayerCup* pc = Cup();
    if (!pc) return;
    // inCup stays true until the punch in ShootAni, so canPunch is what stops a second tap during
    // the wind-up. Landing in a cup sets it again.
    canPunch = false;
    if (pc->ifHigh) StartRoutine("ShootHighAni", ShootAni(1));
    else if (pc->ifNarrow) StartRoutine("ShootNarrowAni", ShootAni(2));
    else StartRoutine("ShootBasicAni", ShootAni(0));
}

Routine GlassBallInfinity::ShootAni(int kind) {
    GameObject* self = gameObject();
    Handle<GameObject> cupObj = TheCup;
    PlayerCup* C = Cup();
    if (!C) co_return;
    // The cup can be destroyed during the waits below and C would dangle, so cupH is tested after
    // a wait before C is used again.
    Handle<PlayerCup> cupH(C);
    auto runs = [cupH] { return cupH && !cupH->Stop; };

    keepCombo = C->keepCombo;
    // The rescue's clock starts with the tap, not the throw, so the wind-up counts towards its
    // first interval.
    StartRoutine("stuckBallExit", stuckBallExit());
    co_await NextFrame();

    if (!cupH) co_return;
    if (Hand) {
        Hand->SetActive(true);
        // The turn takes as long as the wait below, so sound, smoke and punch fall on the end of
        // the swing.
        Tween::LocalRotate(Hand.Get(), 0, {.duration = Tuner::PunchTime, .ease = Ease::InSine});
    }
    co_await WaitSeconds(Tuner::PunchTime);

    if (!cupH) co_return;
    if (kind == 1) {
        Show(C->Spring[0], false);
        Show(C->Spring[1], true);
    }
    PlayAudio::Sfx(&Audios::Punch);
    if (Hand)
        if (auto* smoke = Hand->GetComponent<HandSmoke>()) smoke->CreateSmoke();
    // Landing switched these colliders off; the glass has to be solid again once the ball is out
    // of it.
    CupColliders(C, true);
    if (runs()) BallMoves::PunchCup(cupObj.Get(), C->restLocalY);
    inCup = false;
    BallMoves::Leave(self, cupObj.Get());
    // Arms the fall check in Update for this shot. Landing does not clear it; inCup keeps the
    // check quiet until the next shot names a new slab.
    m_launchSlab = C->Floor;
    co_await NextFrame();

    if (!cupH) co_return;
    const Launch l = LaunchFor(C->ifHigh, C->ifNarrow, C->ifTilt, C->ifTiltLeft);
    BallMoves::Throw(self, l.vx, l.vy, l.gravityScale);
    co_await BallMoves::AfterThrow(cupH, Hand);
}

Routine GlassBallInfinity::stuckBallExit() {
    // The level ball's rescue: a ball that stays in the air is kicked again every interval.
    GameObject* self = gameObject();
    // A place far outside the tower, so the first pass cannot take the ball for a stuck one.
    Vec3 lastKick{1e9f, 1e9f, 0};
    while (true) {
        co_await WaitSeconds(kRescueInterval);
        if (inCup || fly) co_return;
        const Vec3 at = self->transform.position();
        // Still where the last kick found it: the ball turned solid inside a
        // glass's rim and the kicks cannot free it. It passes through again
        // and falls, and its launch floor counts the touch.
        if (std::abs(at.x - lastKick.x) < 0.05f && std::abs(at.y - lastKick.y) < 0.05f) {
            // Both axes must be within 0.05: a ball kicked at y 3.00 and found at 3.03 with the
            // same x counts as held, one found at 3.20 does not. As a trigger it becomes solid
            // again when it meets an EnableBar.
            Log::Info("endless", "the ball is held inside a collider: it falls through");
            if (auto* c = self->GetComponent<CircleCollider2D>()) c->SetTrigger(true);
        }
        lastKick = at;
        BallMoves::Kick(self);
    }
}

void GlassBallInfinity::Update() {
    // A ball that falls back through its launch floor touched it.
    if (inCup || fly || once || GameScene::GameOver || !m_launchSlab) return;
    const float slabY = m_launchSlab->transform.position().y;
    if (gameObject()->transform.position().y < slabY - kBelowLaunchFloor) {
        Log::Info("endless", "the ball fell below its launch floor: a floor touch");
        Handle<GameObject> slab = m_launchSlab;
        // Emptied before the touch is reported, so that one fall counts once and not again in the
        // next frame.
        m_launchSlab.Reset();
        FloorTouch(slab ? slab->GetComponent<Floor>() : nullptr);
    }
}

Routine GlassBallInfinity::selfDistruct(Handle<GameObject> star) {
    co_await WaitSeconds(0.5f);
    if (GameObject* o = star.Get()) gameObject()->world()->Destroy(o);
}

void GlassBallInfinity::StarBurst() {
    GameObject* star = SceneLoader::Instantiate(*gameObject()->world(), StarPartical, gameObject());
    if (!star) return;
    star->transform.localPosition = {0, 0, 0};
    StartRoutine(selfDistruct(Handle<GameObject>(star)));
}

void GlassBallInfinity::ShowLucky() { BallMoves::ShowLucky(*gameObject()->world(), LuckyText, TheCup.Get()); }

void GlassBallInfinity::OnTriggerEnter2D(const Collider2DRef& other) {
    auto* rb = gameObject()->GetComponent<Rigidbody2D>();
    if (other.CompareTag("EnableBar")) {
        if (auto* c = gameObject()->GetComponent<CircleCollider2D>()) c->SetTrigger(false);
    }
    if (other.CompareTag("Wall")) {
        if (rb) {
            // A trigger contact gets no bounce from the physics, so the sideways speed is mirrored
            // by hand: (3, 8) becomes (-3, 8). The solid contact in OnCollisionEnter2D leaves the
            // speed to the physics.
            Vec2 v = rb->velocity();
            rb->SetVelocity({-v.x, v.y});
        }
        StarBurst();
        PlayAudio::Sfx(&Audios::TouchFloor);
    } else if (other.CompareTag("ComboStar")) {
        // The star answers a falling ball; passing it on the way up gives nothing.
        if (rb && rb->velocity().y < 0) {
            StarBurst();
            PlayAudio::Sfx(&Audios::Score);
        }
    } else if (other.CompareTag("Spring")) {
        RideTrigger(other.gameObject(), false);
    } else if (other.CompareTag("Rocket")) {
        RideTrigger(other.gameObject(), true);
    }
}

void GlassBallInfinity::OnCollisionEnter2D(const Collision2D& c) {
    const std::string& tag = c.tag();
    GameObject* other = c.gameObject();
    // The bottom collider is a child of its cup, so the parent is the cup landed in. The inCup
    // tests below keep further bottom contacts from counting as new landings.
    GameObject* cup = other ? other->Parent() : nullptr;
    if (tag == "FirstCupButtom" && !inCup) LandFirstCup(cup);
    else if (tag == "CupButtom" && !inCup) LandCup(cup);
    else if (tag == "Floor") FloorTouch(other ? other->GetComponentInParent<Floor>() : nullptr);
    else if (tag == "CupEdge") PlayAudio::Ice();
    else if (tag == "Wall") {
        StarBurst();
        PlayAudio::Ice();
    }
}

void GlassBallInfinity::Settle(PlayerCup* pc) {
    if (pc && pc->ifHigh) {
        Show(pc->Spring[1], false);
        Show(pc->Spring[0], true);
    }
    PlayAudio::Ice();
    // Without weight the ball stays where intoCup rests it; the next throw passes its own gravity
    // scale.
    if (auto* rb = gameObject()->GetComponent<Rigidbody2D>()) rb->SetGravityScale(0);
}

void GlassBallInfinity::LandFirstCup(GameObject* cup) {
    if (!cup) return;
    StopRoutine("stuckBallExit");
    canPunch = true;
    landed = true;
    auto* pc = cup->GetComponent<PlayerCup>();
    // A different cup is taken over without scroll, score or new floor, which are LandCup's work.
    // The same cup again means the ball fell back into it.
    if (cup != TheCup.Get()) {
        Tuner::CupSpeedInfinity();
        TheCup = Handle<GameObject>(cup);
        if (FloorData* fd = FloorOf(cup)) nowCupType = fd->cupType;
        StartSweep(cup, pc);
    } else if (!GameScene::GameOver) {
        ShowLucky();
    }
    CupColliders(pc, false);
    Settle(pc);
    inCup = true;
    intoCup();
}

void GlassBallInfinity::StartSweep(GameObject* cup, PlayerCup* pc) {
    GameObject* next = NextCupOf(cup);
    if (pc) {
        pc->SetEnabled(true);
        // Sets the sweep off towards the next cup: from x -1 with the next at 1 it goes right, and
        // equal x counts as right too. Otherwise toRight keeps its value.
        if (next && cup->transform.position().x <= next->transform.position().x) pc->toRight = true;
    }
    if (FloorData* nfd = FloorOf(next)) nextCupType = nfd->cupType;
}

void GlassBallInfinity::MaybeRebase() {
    // The tower's origin follows the ball: far up, the world is moved back
    // and every floor forward by as much, so nothing moves on screen and the
    // physics works at the same small numbers at floor 5000 as at floor 5.
    GameObject* w = World.Get();
    BuildInfinity* b = BuildInfinity::instance;
    // The scroll moves the world down, so its y is negative: with a limit of 1000, y -1003 hands
    // 1003 to Rebase and y -990 does nothing. While fly is set the rebase waits for a later
    // landing.
    if (!w || !b || fly || w->transform.localPosition.y > -kRebaseAt) return;
    b->Rebase(-w->transform.localPosition.y);
}

void GlassBallInfinity::LandCup(GameObject* cup) {
    if (!cup) return;
    StopRoutine("stuckBallExit");
    canPunch = true;
    landed = true;
    auto* pc = cup->GetComponent<PlayerCup>();
    if (cup != TheCup.Get()) {
        Tuner::CupSpeedInfinity();
        // Fetched before TheCup is replaced below, since Cup() reads TheCup.
        PlayerCup* leftCup = Cup();
        // Comes before the scroll, whose relative move then starts from the rebased position.
        MaybeRebase();
        float drop = 5.4f;
        if (leftCup) {
            if (leftCup->ifBlock && leftCup->BlockItem)
                Look::Fade(leftCup->BlockItem.Get(), 0.2f, {.duration = 0.5f, .ease = Ease::InOutSine});
            Tween::Kill(TheCup.Get());
            // A shot from a high cup scrolls two floors, 10.8, instead of one, 5.4. A landing with
            // fly set scrolls one floor whatever cup was left, and clears the flag.
            if (leftCup->ifHigh && !fly) drop = 10.8f;
            else fly = false;
            // Also tells a ShootAni still holding this cup not to punch it.
            leftCup->Stop = true;
        } else {
            fly = false;
        }
        if (World) Tween::MoveY(World.Get(), -drop, {.duration = 0.3f, .ease = Ease::InOutSine, .relative = true});
        // The floor left behind joins the scrolling world, keeping its place, so that it goes down
        // with the rest.
        if (GameObject* left = TheCup.Get(); left && left->Parent() && World) left->Parent()->SetParent(World.Get(), true);
        TheCup = Handle<GameObject>(cup);
        if (DarkAreaBar::instance) DarkAreaBar::instance->darkDetect();
        FloorData* fd = FloorOf(cup);
        // The score is the floor's own number, not a count of landings, so floors passed over are
        // included.
        if (fd) gamePoint = fd->FloorPoint;
        BuildInfinity* b = BuildInfinity::instance;
        // Started on the generator, so the building belongs to it and not to this ball.
        if (b) b->StartRoutine(b->BuildFloors(1));
        // A gift left unridden shrinks and is lost.
        if (pc) {
            if (auto* r = pc->CupRocket ? pc->CupRocket->GetComponentInChildren<Rocket>() : nullptr) r->shrink();
            if (auto* s = pc->CupSpring ? pc->CupSpring->GetComponentInChildren<Spring>() : nullptr) s->shrink();
        }
        if (b) {
            // Wind from below is switched off: with the cup at y 2, a zone at 2.5 goes and one at
            // 3.5 stays.
            const float limit = cup->transform.position().y + 1;
            for (auto& z : b->TheWindZone)
                if (z && z->transform.position().y < limit) z->SetActive(false);
        }
        if (LightImage)
            Tween::Scale(LightImage.Get(), pc && pc->ifHigh ? 2.f : 1.f, {.duration = 0.5f, .ease = Ease::InOutSine});
        GameScene* view = GameScene::instance;
        if (view) Look::SetText(view->TopLevelText.Get(), "SCORE: " + std::to_string(gamePoint));
        // With a best of 40, landing on 40 does nothing and 41 starts the banner, once per ball
        // because of overHigh. Later landings refresh the best line instead, but not while the
        // banner still runs.
        if (gamePoint > PlayGameDb().endlessHighestScore && !overHigh) {
            overHigh = true;
            // On the ball: the banner ends with its run.
            if (view) StartRoutine("ShowNewHigh", view->ShowNewHigh());
        } else if (overHigh && view && !IsRoutineRunning("ShowNewHigh")) {
            view->RefreshBestLine();
        }
        if (fd) nowCupType = fd->cupType;
        ComboStep(true);
        // The swing ends; unlike in level mode the floor keeps its rock.
        if (auto* mc = cup->GetComponent<MovingCup>()) {
            Tween::Kill(cup);
            mc->Stop = true;
        }
        // The next cup's swing is switched on now that it is the target.
        if (GameObject* next = NextCupOf(cup))
            if (auto* mc = next->GetComponent<MovingCup>()) mc->SetEnabled(true);
        StartSweep(cup, pc);
        if (pc && !pc->ifDark && LightImage) {
            // The fade may finish after the light is gone, so its callback holds a handle and
            // looks it up again.
            Handle<GameObject> light = LightImage;
            Look::Fade(LightImage.Get(), 0, {.duration = 0.5f, .ease = Ease::InOutSine, .onComplete = [light] {
                if (GameObject* o = light.Get()) o->SetActive(false);
            }});
        }
        if (pc) {
            Show(pc->EnableBar, false);
            Look::SetRgb(pc->Floor.Get(), Color::White());
            if (fd && fd->FloorImage) Look::SetRgb(fd->FloorImage.Get(), Color::White());
            if (pc->fallable && pc->Floor)
                if (auto* slab = pc->Floor->GetComponent<Floor>())
                    for (const auto* side : {&slab->LeftFallFloor, &slab->RightFallFloor})
                        for (auto& piece : *side) Look::SetRgb(piece.Get(), Color::White());
            Look::SetRgb(pc->LevelText.Get(), GameScene::halfWhite);
        }
    } else if (!GameScene::GameOver) {
        // Back in the same cup: no scroll, score or new floor, just the lucky text, and not after
        // a game over.
        ShowLucky();
    }
    CupColliders(pc, false);
    Settle(pc);
    inCup = true;
    intoCup();
    for (auto& e : EffectBar) EffectBar::Flash(e.Get(), this);
}

void GlassBallInfinity::intoCup() {
    PlayerCup* pc = Cup();
    // Without a PlayerCup there is no rest height to choose, so just the spin is stopped.
    if (!pc) {
        if (auto* rb = gameObject()->GetComponent<Rigidbody2D>()) rb->SetAngularVelocity(0);
        return;
    }
    BallMoves::RestIn(gameObject(), TheCup.Get(), RestHeight(pc->ifHigh, pc->ifNarrow));
}
