// Losing an endless try. A floor touch or a fall of the ball's cup costs an
// extra life when one is held: the ring bursts, the big heart flies to the
// ball and the ball is revived in its cup (revive), or the cup is dropped
// back onto its floor with the ball in it (fallRevive). Without a life a
// floor touch ends the run (GameOverAni2): the tower is greyed, the run
// recorded, a new best stored, the gift rate of the next run set, and the
// run flow shows the game-over screen. (A cup fall without a life ends the
// run through the cup's own game over.)
//
// One loss is handled once: further floor contacts while a revive runs, or
// after the game over began, are ignored.
#include "endless/GlassBallInfinity.h"
#include "core/Look.h"

#include "Technologies/TechMgr.h"
#include "core/GameScene.h"
#include "endless/BuildInfinity.h"
#include "endless/CreateLevelInfinity.h"
#include "play/EffectBar.h"
#include "play/Floor.h"
#include "play/FloorData.h"
#include "play/PlayAudio.h"
#include "play/PlayDb.h"
#include "play/PlayerCup.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/anim/Tween.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTween.h"

using namespace eng;

namespace {
GameScene* View() { return GameScene::instance; }
GameObject* Heart() { return View() ? View()->ExtraLifeHeart.Get() : nullptr; }
GameObject* Frame() { return View() ? View()->ExtraLifeCircle.Get() : nullptr; }
GameObject* FillObj() { return View() ? View()->ExtraLifeCircleRainbow.Get() : nullptr; }
Image* Fill() {
    GameObject* o = FillObj();
    return o ? o->GetComponent<Image>() : nullptr;
}
void ResetSprings(PlayerCup* pc) {
    if (!pc || !pc->ifHigh) return;
    if (pc->Spring[1]) pc->Spring[1]->SetActive(false);
    if (pc->Spring[0]) pc->Spring[0]->SetActive(true);
}
bool RightOfNext(GameObject* cup) {
    FloorData* fd = cup && cup->Parent() ? cup->Parent()->GetComponent<FloorData>() : nullptr;
    GameObject* next = fd ? fd->nextCup.Get() : nullptr;
    return next && cup->transform.position().x <= next->transform.position().x;
}
/// The ring bursts: the frame spins twice half round and blows up, frame and fill fade out.
void BurstRing() {
    if (GameObject* frame = Frame()) {
        Handle<GameObject> h(frame);
        Tween::Rotate(frame, 180, {.duration = 0.6f, .onComplete = [h] {
            if (GameObject* f = h.Get()) Tween::Rotate(f, 360, {.duration = 0.6f});
        }});
        Tween::Scale(frame, 3.f, {.duration = 0.6f, .ease = Ease::OutCirc});
    }
    for (GameObject* o : {FillObj(), Frame()}) Look::Fade(o, 0, {.duration = 0.6f, .ease = Ease::InOutSine});
}
/// The ring back at rest, empty and opaque.
void RestoreRing() {
    for (GameObject* o : {Frame(), View() ? View()->ExtraLifeEmptyHeart.Get() : nullptr})
        if (o) Tween::Scale(o, 1.f, {.duration = 0.3f, .ease = Ease::OutSine});
    if (Image* fill = Fill()) fill->fillAmount = 0;
    for (GameObject* o : {Frame(), FillObj()}) Look::SetAlpha(o, 1);
}
void EmptyRing() {
    if (Image* fill = Fill()) Tween::FillAmount(fill, 0, {.duration = 1.f, .ease = Ease::OutElastic});
}
void SetSimulated(GameObject* ball, bool on) {
    if (auto* rb = ball->GetComponent<Rigidbody2D>()) rb->SetSimulated(on);
}
} // namespace

// The first run recorded, when it is a best, gives 0.7 - 0.02 = 0.68, the tenth 0.5 and the
// twentieth 0.3. The formula meets 0.3 exactly at 20; without the cut it would drop below zero at
// 36. After a run without a best, 0.3 becomes 0.35, and 0.68 becomes 0.73 and then stays, so the
// rate remains under 0.75.
float GlassBallInfinity::NextGiftRate(float rate, bool newBest, int records) {
    if (newBest) return records < 20 ? 0.7f - 0.02f * static_cast<float>(records) : 0.3f;
    return rate < 0.7f ? rate + 0.05f : rate;
}

void GlassBallInfinity::FloorTouch(Floor* slab) {
    // A run that is recorded (left, or over) has no loss to handle.
    if (once || reviving || CreateLevelInfinity::runRecorded) return;
    StopRoutine("stuckBallExit");
    m_launchSlab.Reset();
    losses += 1;
    if (extraLife >= 1) {
        reviving = true;
        if (slab) slab->CreateRedBar(gameObject());
        PlayAudio::Sfx(&Audios::TouchFloor);
        if (GameObject* heart = Heart()) Tween::Kill(heart);
        ResetSprings(Cup());
        StartRoutine("revive", revive());
        return;
    }
    auto* rb = gameObject()->GetComponent<Rigidbody2D>();
    if (rb) rb->SetVelocity(rb->velocity() * 0.8f);
    GameScene::GameOver = true;
    if (slab) slab->CreateRedBar(gameObject());
    PlayAudio::Sfx(&Audios::TouchFloor);
    once = 1;
    StartRoutine("GameOverAni2", GameOverAni2());
}

void GlassBallInfinity::CountBossDeath() {
    GameDb& db = PlayGameDb();
    auto count = [&db](int bossType) {
        // The sign is tested before the cast, since a negative number would turn into a huge
        // index. A type outside the table is logged and not counted.
        if (bossType >= 0 && static_cast<size_t>(bossType) < db.dieInBossCount.size())
            db.dieInBossCount[static_cast<size_t>(bossType)] += 1;
        else Log::Warning("[GlassBallInfinity] boss type " + std::to_string(bossType) + " outside dieInBossCount");
    };
    PlayerCup* pc = Cup();
    if (!pc) return; // no cup yet: no area to count
    if (pc->inBoss) {
        count(pc->bossType);
        return;
    }
    // A cup component was found above, so TheCup is valid here. The cup above is looked at only
    // when the ball's own cup is outside an area, so one death adds at most one count.
    FloorData* fd = TheCup->Parent() ? TheCup->Parent()->GetComponent<FloorData>() : nullptr;
    PlayerCup* above = fd && fd->nextCup ? fd->nextCup->GetComponent<PlayerCup>() : nullptr;
    if (above && above->inBoss) count(above->bossType);
}

// Takes one life and puts the ball back in the cup it was shot from: the ball is lifted, the ring
// fills and bursts, the heart flies to the ball, and then the ball rests in its cup. Until
// reviving is cleared near the end, floor contacts cost nothing.
Routine GlassBallInfinity::revive() {
    GameObject* self = gameObject();
    // The heart's place is noted before its flight and restored once it has shrunk, so the next
    // life appears in the ring and not where the ball was.
    const Vec3 heartHome = Heart() ? Heart()->transform.position() : Vec3{};
    if (GameObject* heart = Heart()) Tween::Kill(heart);
    ResetSprings(Cup());
    CountBossDeath();
    co_await NextFrame();

    extraLife -= 1;
    checkLife();
    if (PlayerCup* pc = Cup()) {
        pc->stopCup();
        pc->Stop = true;
        Tween::Kill(TheCup.Get());
        pc->toRight = RightOfNext(TheCup.Get());
    }
    // The lift is a tween, so physics is switched off with it; gravity and leftover speed would
    // otherwise pull against it.
    Tween::MoveY(self, self->transform.position().y + 3, {.duration = 0.3f, .ease = Ease::OutSine});
    SetSimulated(self, false);
    if (Image* fill = Fill()) Tween::FillAmount(fill, 1, {.duration = 0.2f, .ease = Ease::InOutSine});
    co_await WaitSeconds(0.3f);

    BurstRing();
    if (GameObject* heart = Heart()) {
        // Read after the wait, so the heart aims at the ball's raised position, not at the place
        // where it touched the floor.
        const Vec3 p = self->transform.position();
        Tween::Scale(heart, 2.5f, {.duration = 0.5f, .ease = Ease::OutSine});
        Tween::MoveX(heart, p.x, {.duration = 0.5f});
        Tween::MoveY(heart, p.y, {.duration = 0.5f, .ease = Ease::OutCubic});
    }
    if (PlayerCup* pc = Cup()) {
        if (Floor* slab = pc->Floor ? pc->Floor->GetComponent<Floor>() : nullptr) slab->StartRoutine(slab->Rebuld());
        // The floor is being rebuilt, so both halves of a fallable one must count as standing.
        if (pc->fallable) pc->ifLeftFalled = pc->ifRightFalled = false;
    }
    co_await WaitSeconds(0.5f);

    PlayAudio::Sfx(&Audios::Revive);
    // Shrinks the ball's image and not the ball object, whose position and scale are still needed
    // for the rest in the cup.
    for (GameObject* o : {GlassBallImage.Get(), Heart()})
        if (o) Tween::Scale(o, 0.f, {.duration = 0.3f, .ease = Ease::InBack});
    co_await WaitSeconds(0.2f);

    for (auto& e : EffectBar) EffectBar::Flash(e.Get(), this);
    co_await WaitSeconds(0.2f);

    RestoreRing();
    if (GameObject* heart = Heart()) {
        Tween::Kill(heart);
        heart->transform.SetPosition(heartHome);
        heart->transform.localScale = {0, 0, 1};
    }
    SetSimulated(self, true);
    // A tween left on the ball could move it off the rest position, so it is ended before intoCup.
    // The cup starts moving after the ball is in it.
    Tween::Kill(self);
    inCup = true;
    if (auto* col = self->GetComponent<CircleCollider2D>()) col->SetEnabled(false);
    intoCup();
    canPunch = true;
    if (PlayerCup* pc = Cup()) pc->startCup();
    // A loss ends the combo, so progress towards the next life starts from zero.
    comboCount = 0;
    EmptyRing();
    reviving = false;
    co_await WaitSeconds(0.1f);

    if (GlassBallImage) Tween::Scale(GlassBallImage.Get(), 1.f, {.duration = 0.5f, .ease = Ease::OutBack});
}

Routine GlassBallInfinity::fallRevive() {
    GameObject* self = gameObject();
    reviving = true;
    const Vec3 heartHome = Heart() ? Heart()->transform.position() : Vec3{};
    // The cup's place on its floor: its rest height, not where the fall
    // (which runs before this revive starts) has taken it by now.
    const PlayerCup* fallen = Cup();
    const float cupY = fallen ? fallen->restLocalY : TheCup ? TheCup->transform.localPosition.y : 0;
    canPunch = false;
    SetSimulated(self, false);
    CountBossDeath();
    co_await WaitSeconds(0.1f);

    if (Image* fill = Fill()) Tween::FillAmount(fill, 1, {.duration = 0.2f, .ease = Ease::InOutSine});
    if (GameObject* frame = Frame()) Tween::Scale(frame, 0.8f, {.duration = 0.2f, .ease = Ease::OutSine});
    co_await WaitSeconds(0.3f);

    if (GameObject* heart = Heart()) Tween::Kill(heart);
    extraLife -= 1;
    checkLife();
    if (PlayerCup* pc = Cup()) {
        pc->stopCup();
        pc->Stop = true;
    }
    BurstRing();
    if (GameObject* heart = Heart()) {
        const Vec3 p = self->transform.position();
        Tween::MoveX(heart, p.x, {.duration = 0.6f, .ease = Ease::OutCubic});
        Tween::MoveY(heart, p.y - 5, {.duration = 0.6f});
    }
    co_await WaitSeconds(0.6f);

    GameObject* cup = TheCup.Get();
    if (PlayerCup* pc = Cup()) {
        if (Floor* slab = pc->Floor ? pc->Floor->GetComponent<Floor>() : nullptr) slab->StartRoutine(slab->Rebuld());
        if (pc->fallable) pc->ifLeftFalled = pc->ifRightFalled = false;
        pc->falling = false;
        pc->ShowFloorNumber();
    }
    if (cup) {
        Tween::Kill(cup);
        cup->transform.localScale = {0, 0, 1};
        // The middle of its floor, 200 local units above its place.
        cup->transform.localPosition = {0, cupY + 2, 0};
        cup->transform.localRotation = static_cast<float>(Random::Range(-21, 20));
        if (PlayerCup* pc = Cup()) pc->toRight = RightOfNext(cup);
    }
    Tween::Kill(self);
    self->transform.localScale = {0, 0, 1};
    if (GameObject* heart = Heart()) heart->transform.localScale = {0, 0, 1};
    co_await NextFrame();

    PlayAudio::Sfx(&Audios::Revive);
    for (GameObject* o : {self, TheCup.Get()})
        if (o) Tween::Scale(o, 1.f, {.duration = 0.8f, .ease = Ease::OutElastic});
    co_await WaitSeconds(0.2f);

    RestoreRing();
    if (GameObject* c = TheCup.Get()) {
        Tween::LocalMoveY(c, -2, {.duration = 0.5f, .ease = Ease::OutBounce, .relative = true});
        Tween::LocalRotate(c, 0, {.duration = 0.5f, .ease = Ease::InOutSine});
    }
    co_await WaitSeconds(0.5f);

    ResetSprings(Cup());
    if (GameObject* heart = Heart()) {
        Tween::Kill(heart);
        heart->transform.SetPosition(heartHome);
        heart->transform.localScale = {0, 0, 1};
    }
    SetSimulated(self, true);
    canPunch = true;
    comboCount = 0;
    EmptyRing();
    if (PlayerCup* pc = Cup()) pc->startCup();
    reviving = false;
}

Routine GlassBallInfinity::GameOverAni2() {
    co_await NextFrame();
    GameObject* cup = TheCup.Get();
    if (cup && cup->Parent() && World) cup->Parent()->SetParent(World.Get(), true);
    if (World) gameObject()->SetParent(World.Get(), true);
    if (BuildInfinity* b = BuildInfinity::instance) {
        for (auto& h : b->cupList) {
            GameObject* c = h.Get();
            if (!c) continue; // already cleaned up
            FloorData* fd = c->Parent() ? c->Parent()->GetComponent<FloorData>() : nullptr;
            PlayerCup* pc = c->GetComponent<PlayerCup>();
            if (fd) {
                auto grey = [](GameObject* o) {
                    if (!o) return;
                    const Color k = Look::Colour(o);
                    const float g = 0.3f * k.r + 0.59f * k.g + 0.11f * k.b;
                    Look::SetColor(o, Color{g, g, g, 1});
                };
                grey(fd->CupImage.Get());
                if (pc && pc->ifHigh) grey(fd->SpecialObj.Get());
            }
            Tween::Kill(c);
            if (pc) pc->Stop = true;
        }
    }
    co_await NextFrame();

    // A run the player left in these frames was recorded by leaving: no game over follows.
    bool newBest = false;
    if (!GameScene::RecordEndlessRun(&newBest)) co_return;
    // The rate counts every run recorded, not the rows its capped list keeps.
    GameDb& db = PlayGameDb();
    db.endlessGiftRate = NextGiftRate(db.endlessGiftRate, newBest, db.endlessRunCount);
    // The run's record is stored already; its gift rate is stored with it now, not at the next pause.
    TechMgr::SaveAllNow();
    co_await NextFrame();

    if (CreateLevelInfinity* flow = CreateLevelInfinity::instance) flow->RestartLevel();
}
