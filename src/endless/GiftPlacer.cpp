/*
 * Turns the schedule's decision for a floor into a gift in the scene. GiftStep asks the schedule
 * and passes any gift to Place, which copies the template, links it with the cup and works out its
 * position. ShrinkAway later removes a gift that was not used. Positions are computed in layout
 * units and divided by 100 for the world.
 */
#include "endless/GiftPlacer.h"

#include "endless/Rocket.h"
#include "endless/Spring.h"
#include "levels/Tuner.h"
#include "play/PlayerCup.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/anim/Tween.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {
constexpr float kLayout = 100;     // layout units per world unit
constexpr float kAboveFloor = 2.0f; // 200 layout units

/// x for q on the -100..100 scale of the free width, world units.
float FreeX(float q, float cupWidth) { return q * (Tuner::screenAspect - cupWidth) / 200 / kLayout; }
} // namespace

GameObject* GiftPlacer::GiftStep(GiftSchedule& schedule, const GiftFloor& floor, int F, int best, bool opening,
                                 bool inBoss) {
    const GiftKind kind = schedule.Decide(F, best, floor.rideLanding, opening, inBoss);
    // Place can still return null after the schedule has chosen a gift, so callers must test the
    // result before they count one as placed.
    return kind == GiftKind::None ? nullptr : Place(kind, floor);
}

GameObject* GiftPlacer::Place(GiftKind kind, const GiftFloor& floor) {
    GameObject* gen = floor.generator;
    auto* cup = floor.cup ? floor.cup->GetComponent<PlayerCup>() : nullptr;
    if (!gen || !cup || kind == GiftKind::None) return nullptr;
    const TemplateRef& ref = kind == GiftKind::Rocket ? floor.rocket : floor.spring;
    GameObject* holder = SceneLoader::Instantiate(*gen->world(), ref, gen);
    if (!holder) return nullptr;
    // The generator moves up floor by floor; a holder left as its child would be carried along.
    holder->SetParent(gen->Parent(), true);
    holder->SetSiblingIndex(999);

    auto* rocket = holder->GetComponentInChildren<Rocket>(true);
    auto* spring = holder->GetComponentInChildren<Spring>(true);
    // Both links are needed: the gift knows its cup, and DestroyPointInfinity finds the holder
    // through the cup when the floor is removed.
    if (kind == GiftKind::Rocket && rocket) {
        rocket->TheCup = Handle<GameObject>(floor.cup);
        cup->CupRocket = Handle<GameObject>(holder);
    } else if (kind == GiftKind::Spring && spring) {
        spring->TheCup = Handle<GameObject>(floor.cup);
        cup->CupSpring = Handle<GameObject>(holder);
    } else {
        Log::Error("[BuildInfinity] gift template " + ref.name + " holds no gift");
        gen->world()->Destroy(holder);
        return nullptr;
    }

    const Vec3 at = gen->transform.localPosition;
    // A reference, so the assignment in the landing branch moves the cup itself.
    Vec3& cupAt = floor.cup->transform.localPosition;
    float x;
    if (floor.rideLanding) {
        x = floor.ballLocalX;
        // The cup goes to the side away from the ball; x = 0 counts as left and sends it right.
        const float q = static_cast<float>(x > 0 ? Random::Range(-90, -30) : Random::Range(30, 90));
        cupAt.x = FreeX(q, cup->cupWidth);
    } else {
        const float W = Tuner::screenAspect;
        const float cx = cupAt.x * kLayout;
        int q;
        // The middle third counts as central. With W = 1080 the limits are -180 and 180, so a cup
        // at world x 2 (200 units) gets a gift on the left.
        if (cx > W / 6) q = Random::Range(-90, 0);
        else if (cx < -W / 6) q = Random::Range(0, 91);
        else q = Random::Range(0, 2) == 1 ? Random::Range(70, 91) : Random::Range(-91, -70);
        // The cup's width is taken off first, which keeps the gift inside the edges: q = 90, W =
        // 1080 and width 280 give 90 * 800 / 200 / 100 = 3.6.
        x = FreeX(static_cast<float>(q), cup->cupWidth);
    }
    holder->transform.localPosition = {x, at.y + kAboveFloor, at.z};
    return holder;
}

void GiftPlacer::ShrinkAway(GameObject* gift, GameObject* last) {
    Handle<GameObject> g(gift);
    // Captures a handle, as the gift may be gone by the time the tween completes.
    auto dropHolder = [g] {
        GameObject* o = g.Get();
        if (o && o->Parent()) o->world()->Destroy(o->Parent());
    };
    // With nothing to shrink, the holder goes at once.
    if (!last) {
        dropHolder();
        return;
    }
    Tween::Scale(last, 0, {.duration = 0.5f, .ease = Ease::InBack, .onComplete = dropHolder});
}
