// The rocket and balloon rides. Flying into a gift scores its floor, then
// the ride adds its bonus, has the generator build the floors it skips,
// scrolls the world down to the landing floor and lets the ball go just
// above the cup waiting there. While a ride runs it ignores further gifts
// (two gifts touched at once would start two rides); once it has let the
// ball go, a gift waiting above the landing point starts the next one. The
// world moves only once the landing floor is built, however slowly the
// frames come.
#include "endless/GlassBallInfinity.h"
#include "core/Look.h"

#include "core/GameScene.h"
#include "endless/BuildInfinity.h"
#include "endless/Rocket.h"
#include "endless/Spring.h"
#include "levels/Tuner.h"
#include "play/DarkAreaBar.h"
#include "play/EffectBar.h"
#include "play/FloorData.h"
#include "play/PlayAudio.h"
#include "play/PlayerCup.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/anim/Tween.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Screen.h"
#include "platform/scene/World.h"

#include <cmath>
#include <limits>

using namespace eng;

namespace {
/// Where the ride brings the landing floor, world y.
constexpr float kLandingY = -2.88f;

void SetCollider(GameObject* o, bool on) {
    if (auto* c = o ? o->GetComponent<Collider2D>() : nullptr) c->SetEnabled(on);
}
GameObject* GrandParent(GameObject* o) { return o && o->Parent() ? o->Parent()->Parent() : nullptr; }
} // namespace

bool GlassBallInfinity::Riding() const { return IsRoutineRunning("SpringAni") || IsRoutineRunning("RocketAni"); }

void GlassBallInfinity::RideTrigger(GameObject* gift, bool rocket) {
    if (!gift || Riding() || once || GameScene::GameOver) return;
    GameObject* cup = nullptr;
    if (rocket) {
        if (auto* r = gift->GetComponent<Rocket>()) cup = r->TheCup.Get();
    } else if (auto* s = gift->GetComponent<Spring>()) {
        cup = s->TheCup.Get();
    }
    if (!cup) {
        Log::Warning("[GlassBallInfinity] a gift without its cup: no ride");
        return;
    }
    StopRoutine("stuckBallExit");
    TheCup = Handle<GameObject>(cup);
    auto* pc = cup->GetComponent<PlayerCup>();
    if (pc) Look::SetRgb(pc->LevelText.Get(), GameScene::halfWhite);
    auto* fd = cup->Parent() ? cup->Parent()->GetComponent<FloorData>() : nullptr;
    if (fd) gamePoint = fd->FloorPoint;
    if (GameScene* view = GameScene::instance) {
        Look::SetText(view->TopLevelText.Get(), "SCORE: " + std::to_string(gamePoint));
        if (overHigh && !IsRoutineRunning("ShowNewHigh")) view->RefreshBestLine();
    }
    if (DarkAreaBar::instance) DarkAreaBar::instance->darkDetect();
    ComboStep(false);
    if (pc && !pc->ifDark && LightImage) {
        Handle<GameObject> light = LightImage;
        Look::Fade(LightImage.Get(), 0, {.duration = 0.5f, .ease = Ease::InOutSine, .onComplete = [light] {
            if (GameObject* o = light.Get()) o->SetActive(false);
        }});
    }
    Handle<GameObject> g(gift);
    if (rocket) StartRoutine("RocketAni", RocketAni(g));
    else StartRoutine("SpringAni", SpringAni(g));
}

void GlassBallInfinity::RideBonus(bool rocket) {
    (rocket ? rocketCount : balloonCount) += 1;
    auto* pc = Cup();
    if (pc && pc->ifHigh) gamePoint -= 1;
    gamePoint += (rocket ? Tuner::rocketFloor : Tuner::springFloor) - 1;
    if (World) Tween::Kill(World.Get());
    // The generator writes the landing floor's height when it builds it.
    BuildPointY = std::numeric_limits<float>::quiet_NaN();
}

void GlassBallInfinity::LeaveCupForRide() {
    fly = true;
    inCup = false;
    if (GameObject* world = GrandParent(TheCup.Get())) gameObject()->SetParent(world, true);
}

Routine GlassBallInfinity::LandingFloorBuilt(int floors) {
    // One floor per frame: the landing floor is the third from the top of
    // the batch. A generator that lost floors gets a few frames more.
    for (int frame = 0; std::isnan(BuildPointY) && frame < floors + 30; ++frame) co_await NextFrame();
    if (std::isnan(BuildPointY)) {
        Log::Warning("[GlassBallInfinity] the ride's landing floor was not built; landing on the last floor built");
        BuildInfinity* b = BuildInfinity::instance;
        GameObject* last = b ? b->nowFloor.Get() : nullptr;
        BuildPointY = last ? last->transform.position().y : 0;
    }
}

void GlassBallInfinity::ReleaseFromRide(GameObject* world) {
    if (world) gameObject()->SetParent(world, true);
    SetCollider(gameObject(), true);
    if (auto* rb = gameObject()->GetComponent<Rigidbody2D>()) {
        rb->SetSimulated(true);
        rb->SetVelocity({0, 10});
        rb->SetGravityScale(6);
    }
}

Routine GlassBallInfinity::SpringAni(Handle<GameObject> TargetSpring) {
    RideBonus(false);
    co_await NextFrame();
    GameObject* gift = TargetSpring.Get();
    auto* spring = gift ? gift->GetComponent<Spring>() : nullptr;
    if (!spring) co_return;
    GameObject* self = gameObject();
    auto* rb = self->GetComponent<Rigidbody2D>();

    // 1. Leave the cup.
    LeaveCupForRide();
    SetCollider(self, false);
    if (rb) rb->SetSimulated(false);
    co_await NextFrame();

    // 2. Pop the bubble.
    if (!TargetSpring) {
        ReleaseFromRide(World.Get());
        co_return;
    }
    SetCollider(gift, false);
    if (GameObject* b = spring->Bubble.Get()) Tween::Scale(b, 0, {.duration = 0.4f, .ease = Ease::InBack});
    PlayAudio::Sfx(&Audios::BubbleBreak);
    const float giftY = gift->transform.position().y;
    Tween::MoveY(self, giftY + 1, {.duration = 0.2f, .ease = Ease::OutSine});
    if (GameObject* holder = gift->Parent())
        Tween::MoveX(self, holder->transform.position().x, {.duration = 0.3f, .ease = Ease::InOutSine});
    co_await WaitSeconds(0.2f);

    // 3. The bubble's balloon folds away.
    if (!TargetSpring) {
        ReleaseFromRide(World.Get());
        co_return;
    }
    if (GameObject* b0 = spring->BalloonImage[0].Get()) Tween::ScaleX(b0, 0, {.duration = 0.2f, .ease = Ease::InSine});
    Tween::MoveY(self, gift->transform.position().y, {.duration = 0.2f, .ease = Ease::InSine});
    co_await WaitSeconds(0.1f);

    // 4. The floors the ride skips.
    if (!TargetSpring) {
        ReleaseFromRide(World.Get());
        co_return;
    }
    if (BuildInfinity* b = BuildInfinity::instance) b->StartRoutine(b->BuildFloors(Tuner::flyFloor));
    for (auto& bar : spring->EffectBar) EffectBar::Flash(bar.Get(), this);
    co_await WaitSeconds(0.1f);

    // 5. Hook the balloon.
    if (!TargetSpring) {
        ReleaseFromRide(World.Get());
        co_return;
    }
    GameObject* lift = spring->BalloonImage[1].Get();
    if (lift) {
        Tween::ScaleX(lift, 1, {.duration = 0.2f, .ease = Ease::OutSine});
        Tween::MoveY(lift, lift->transform.position().y - 0.5f, {.duration = 0.5f, .ease = Ease::OutCirc});
    }
    Tween::MoveY(self, gift->transform.position().y - 1.5f, {.duration = 0.5f, .ease = Ease::OutCirc});
    if (lift) {
        lift->SetParent(self, true);
        lift->SetAsFirstSibling();
    }
    Handle<GameObject> liftH(lift);
    co_await WaitSeconds(0.5f);

    // 6. Fly, once the landing floor stands.
    co_await LandingFloorBuilt(Tuner::flyFloor);
    if (DarkAreaBar::instance) DarkAreaBar::instance->rideDetect(BuildPointY);
    PlayAudio::Sfx(&Audios::Balloon);
    GameObject* world = self->Parent();
    Handle<GameObject> worldH(world);
    if (GameObject* above = world ? world->Parent() : nullptr) self->SetParent(above, true);
    Tween::MoveY(self, 0, {.duration = 2, .ease = Ease::InSine});
    if (GameObject* w = World.Get())
        Tween::MoveY(w, w->transform.position().y - BuildPointY + kLandingY, {.duration = 2, .ease = Ease::InOutSine});
    if (rb) rb->SetAngularVelocity(0);
    co_await WaitSeconds(2);

    // 7. Let go: the balloon drifts off to one side and is gone.
    ReleaseFromRide(worldH.Get());
    if (GameObject* b1 = liftH.Get()) {
        if (GameObject* w = worldH.Get(); w && w->Parent()) b1->SetParent(w->Parent(), true);
        const float side = Random::Range(0, 2) == 1 ? 1.f : -1.f;
        Tween::MoveX(b1, side * Tuner::screenAspect / 150, {.duration = 2, .ease = Ease::InSine});
        Tween::MoveY(b1, static_cast<float>(Screen::Height()) / 250, {.duration = 2, .ease = Ease::OutSine,
                                                                        .onComplete = [liftH] {
            if (GameObject* o = liftH.Get()) o->world()->Destroy(o);
        }});
    }
}

Routine GlassBallInfinity::RocketAni(Handle<GameObject> TargetRocket) {
    RideBonus(true);
    co_await NextFrame();
    GameObject* gift = TargetRocket.Get();
    auto* rocket = gift ? gift->GetComponent<Rocket>() : nullptr;
    GameObject* holder = gift ? gift->Parent() : nullptr;
    if (!rocket || !holder) co_return;
    Handle<GameObject> holderH(holder);
    GameObject* self = gameObject();
    auto* rb = self->GetComponent<Rigidbody2D>();
    auto alive = [&] { return TargetRocket && holderH; };

    // 1. Leave the cup and pop the bubble.
    LeaveCupForRide();
    if (rb) rb->SetBodyType(BodyType::Dynamic);
    SetCollider(gift, false);
    if (GameObject* b = rocket->Bubble.Get()) Tween::Scale(b, 0, {.duration = 0.4f, .ease = Ease::InBack});
    PlayAudio::Sfx(&Audios::BubbleBreak);
    SetCollider(self, false);
    if (rb) rb->SetSimulated(false);
    Tween::MoveY(self, gift->transform.position().y + 2, {.duration = 0.2f, .ease = Ease::OutSine});
    Tween::MoveX(self, holder->transform.position().x, {.duration = 0.3f, .ease = Ease::InOutSine});
    co_await WaitSeconds(0.2f);

    // 2. Down onto the nose.
    if (!alive()) {
        ReleaseFromRide(World.Get());
        co_return;
    }
    Tween::MoveY(self, -1, {.duration = 0.2f, .ease = Ease::InSine, .relative = true});
    co_await WaitSeconds(0.1f);

    // 3. The floors the ride skips; the rocket settles on its pad.
    if (!alive()) {
        ReleaseFromRide(World.Get());
        co_return;
    }
    if (BuildInfinity* b = BuildInfinity::instance) b->StartRoutine(b->BuildFloors(Tuner::rocketFloor));
    for (auto& bar : rocket->EffectBar) EffectBar::Flash(bar.Get(), this);
    Tween::MoveY(holder, -2.163f, {.duration = 0.7f, .ease = Ease::OutBounce, .relative = true});
    Tween::Scale(gift, 1, {.duration = 0.7f, .ease = Ease::InOutSine});
    co_await WaitSeconds(0.1f);

    // 4. The ball follows it down.
    if (!alive()) {
        ReleaseFromRide(World.Get());
        co_return;
    }
    Tween::MoveY(self, gift->transform.position().y - 0.17f, {.duration = 0.7f, .ease = Ease::OutBounce});
    co_await WaitSeconds(0.7f);

    // 5. Squash.
    if (!alive()) {
        ReleaseFromRide(World.Get());
        co_return;
    }
    PlayAudio::Sfx(&Audios::RocketReady);
    {
        const Vec3 at = self->transform.position();
        Tween::Move(self, {gift->transform.position().x, at.y - 0.65f, at.z}, {.duration = 0.2f, .ease = Ease::OutCirc});
        Tween::Scale(gift, Vec3{1.2f, 0.5f, 1}, {.duration = 0.2f, .ease = Ease::OutCirc});
    }
    co_await WaitSeconds(0.2f);

    // 6. And back.
    if (!alive()) {
        ReleaseFromRide(World.Get());
        co_return;
    }
    {
        Tween::Scale(gift, 1, {.duration = 0.2f, .ease = Ease::InOutSine});
        const Vec3 at = self->transform.position();
        Tween::Move(self, {gift->transform.position().x, at.y + 0.65f, at.z}, {.duration = 0.1f, .ease = Ease::InOutSine});
    }
    co_await WaitSeconds(0.2f);

    // 7. Lift-off, once the landing floor stands.
    co_await LandingFloorBuilt(Tuner::rocketFloor);
    if (!alive()) {
        ReleaseFromRide(World.Get());
        co_return;
    }
    if (DarkAreaBar::instance) DarkAreaBar::instance->rideDetect(BuildPointY);
    rocket->StartRoutine("RocketAni", rocket->RocketAni());
    // The rocket leaves the world with the ball: the clean-up of its floor,
    // which the world move takes below the screen, must not take it along.
    // It stays inside the run's copy (the world's parent), so a run left
    // during the lift-off takes it down with everything else.
    if (auto* pc = rocket->TheCup ? rocket->TheCup->GetComponent<PlayerCup>() : nullptr) pc->CupRocket.Reset();
    GameObject* world = self->Parent();
    Handle<GameObject> worldH(world);
    if (GameObject* above = world ? world->Parent() : nullptr) {
        self->SetParent(above, true);
        holder->SetParent(above, true);
    }
    PlayAudio::Sfx(&Audios::Rocket);
    const TweenDef lift{.duration = 1.3f, .ease = Ease::OutSine};
    Tween::MoveY(holder, -2.2f, lift);
    Tween::MoveY(self, 0, lift);
    if (GameObject* w = World.Get()) Tween::MoveY(w, w->transform.position().y - BuildPointY + kLandingY, lift);
    co_await WaitSeconds(1.3f);

    // 8. Let go: the spent rocket falls away.
    ReleaseFromRide(worldH.Get());
    if (!alive()) co_return;
    Tween::MoveY(holder, gift->transform.position().y - 20, {.duration = 0.7f, .ease = Ease::InSine,
                                                             .onComplete = [holderH] {
        if (GameObject* o = holderH.Get()) o->world()->Destroy(o);
    }});
    Tween::LocalRotate(gift, static_cast<float>(Random::Range(-50, 50)), {.duration = 0.7f, .ease = Ease::OutSine});
}
