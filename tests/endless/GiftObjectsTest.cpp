#include "endless/Rocket.h"
#include "endless/Spring.h"

#include "platform/fx/ParticleSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/SceneLoader.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
struct Host final : eng::Behaviour {};

// The booted game with one copy of a gift template in its world.
struct GiftFixture {
    // Declared first, so it is destroyed last: holderHandle goes before the world it points into.
    eng::test::GameHarness game;
    eng::GameObject* holder = nullptr;
    eng::GameObject* gift = nullptr;
    Host* host = nullptr;
    // Taken while the holder lives: a handle made later from the raw pointer
    // would read freed memory.
    eng::Handle<eng::GameObject> holderHandle;

    explicit GiftFixture(const char* name) {
        holder = eng::SceneLoader::Instantiate(game.world(), eng::TemplateRef{std::string("templates/gifts/") + name});
        // A throw, since gtest's ASSERT macros cannot be used in a constructor; it ends the test
        // before a null gift is touched.
        if (!holder || !holder->Child(0)) throw std::runtime_error(std::string("no gift template ") + name);
        gift = holder->Child(0);
        holderHandle = eng::Handle<eng::GameObject>(holder);
        host = game.world().CreateObject("Host")->AddComponent<Host>();
    }
    bool HolderAlive() const { return holderHandle.Get() != nullptr; }
};

// False for a missing collider as well as for a disabled one.
bool ColliderOn(eng::GameObject* gift) {
    auto* c = gift->GetComponent<eng::Collider2D>();
    return c && c->enabled();
}
} // namespace

TEST(GiftObjects, TemplatesCarryTheirTriggersAndParts) {
    {
        GiftFixture f("Rocket");
        EXPECT_EQ(f.gift->tag, "Rocket");
        auto* r = f.gift->GetComponent<Rocket>();
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(f.gift->GetComponent<eng::Collider2D>()->isTrigger());
        EXPECT_TRUE(r->Fire[0] && r->Fire[1] && r->Bubble && r->Smoke);
        EXPECT_EQ(r->EffectBar.size(), 2u);
        EXPECT_FALSE(r->Smoke->emitting) << "a rocket stops its smoke when it is created";
        EXPECT_FALSE(r->Fire[0]->activeSelf());
    }
    {
        GiftFixture f("Spring");
        EXPECT_EQ(f.gift->tag, "Spring");
        auto* s = f.gift->GetComponent<Spring>();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(f.gift->GetComponent<eng::Collider2D>()->isTrigger());
        EXPECT_TRUE(s->BalloonImage[0] && s->BalloonImage[1] && s->Bubble);
        EXPECT_EQ(s->EffectBar.size(), 2u);
        EXPECT_NEAR(s->BalloonImage[1]->transform.localScale.x, 0, 1e-6) << "the lifting balloon starts folded";
    }
}

// An unridden gift shrinks with its trigger off, and its holder goes when
// the last picture is gone; a gift destroyed first leaves nothing behind.
TEST(GiftObjects, ShrinkTakesTheWholeGiftAway) {
    for (const char* name : {"Rocket", "Spring"}) {
        GiftFixture f(name);
        // Just one of the two lookups finds its component, so the same body serves both gifts.
        if (auto* r = f.gift->GetComponent<Rocket>()) r->shrink();
        if (auto* s = f.gift->GetComponent<Spring>()) s->shrink();
        EXPECT_FALSE(ColliderOn(f.gift)) << name;
        // The two waits bracket the shrink: the holder must still be there after 0.3 s and be gone
        // by 0.6 s.
        f.game.Seconds(0.3f);
        EXPECT_TRUE(f.HolderAlive()) << name << " still shrinking";
        f.game.Seconds(0.3f);
        EXPECT_FALSE(f.HolderAlive()) << name << " holder destroyed after the shrink";
    }
    for (const char* name : {"Rocket", "Spring"}) {
        GiftFixture f(name);
        if (auto* r = f.gift->GetComponent<Rocket>()) r->shrink();
        if (auto* s = f.gift->GetComponent<Spring>()) s->shrink();
        // Short of the 0.3 s at which the holder is known to be alive, so the Destroy below lands
        // in mid-shrink. The 0.5 s after it brings the total to 0.7 s, past the time the shrink
        // would have ended.
        f.game.Seconds(0.2f);
        f.game.world().Destroy(f.holder); // the clean-up trigger took it first
        f.game.Seconds(0.5f);
        EXPECT_FALSE(f.HolderAlive()) << name;
    }
}

TEST(GiftObjects, FlameFlickerEndsWithTheFlamesOutAtTheirBase) {
    GiftFixture f("Rocket");
    auto* r = f.gift->GetComponent<Rocket>();
    eng::GameObject* f0 = r->Fire[0].Get();
    eng::GameObject* f1 = r->Fire[1].Get();
    // Read before the routine starts, because the routine moves the flames. Both flames are
    // measured against this one base height.
    const float y0 = f0->transform.localPosition.y;
    f.host->StartRoutine("flame", r->RocketAni());
    // No frame has been stepped yet, so the flames must be lit by the part of the routine that
    // runs inside StartRoutine.
    EXPECT_TRUE(f0->activeSelf() && f1->activeSelf());
    // The flames swing 60 apart around 4 and 64 below their base:
    // 0.1 + 6 x 0.15 + 0.15 s in all.
    float lo0 = y0, hi0 = -1e9f, lo1 = y0, hi1 = -1e9f;
    // Latched over the frames, because the smoke is off again once the routine ends.
    bool smoked = false;
    for (int frame = 0; frame < 66; ++frame) {
        f.game.Frames(1);
        smoked = smoked || r->Smoke->emitting;
        // Only frames 9 to 59 are sampled. The drop from the base and the return to it would
        // otherwise widen the range beyond the swing itself.
        if (frame > 8 && frame < 60) {
            lo0 = std::min(lo0, f0->transform.localPosition.y), hi0 = std::max(hi0, f0->transform.localPosition.y);
            lo1 = std::min(lo1, f1->transform.localPosition.y), hi1 = std::max(hi1, f1->transform.localPosition.y);
        }
    }
    EXPECT_TRUE(smoked);
    // The 64 and 4 above are 0.64 and 0.04 here, 100 to one unit of position. The tolerance leaves
    // room for a turning point that falls between two frames.
    EXPECT_NEAR(lo0, y0 - 0.64f, 0.06f);
    EXPECT_NEAR(hi0, y0 - 0.04f, 0.06f);
    EXPECT_NEAR(lo1, y0 - 0.64f, 0.06f);
    EXPECT_NEAR(hi1, y0 - 0.04f, 0.06f);
    f.game.Frames(10);
    EXPECT_FALSE(f0->activeSelf());
    EXPECT_FALSE(f1->activeSelf());
    EXPECT_FALSE(r->Smoke->emitting);
    EXPECT_NEAR(f0->transform.localPosition.y, y0, 1e-4);
    EXPECT_NEAR(f1->transform.localPosition.y, y0, 1e-4);
    EXPECT_FALSE(f.host->IsRoutineRunning("flame"));
}

// The flames' last step back to their base runs at an even pace (the
// library's default curve), unlike the eased swings before it.
TEST(GiftObjects, FlamesReturnToTheirBaseEvenly) {
    GiftFixture f("Rocket");
    auto* r = f.gift->GetComponent<Rocket>();
    eng::GameObject* f1 = r->Fire[1].Get();
    const float y0 = r->Fire[0]->transform.localPosition.y;
    f.host->StartRoutine("flame", r->RocketAni());
    std::vector<float> ys;
    for (int frame = 0; frame < 70; ++frame) {
        f.game.Frames(1);
        ys.push_back(f1->transform.localPosition.y);
    }
    // The second flame's last rise: from its low point, 64 below the base, up to the base.
    size_t from = ys.size();
    for (size_t i = 0; i < ys.size(); ++i)
        if (std::fabs(ys[i] - (y0 - 0.64f)) < 1e-4f) from = i;
    ASSERT_LT(from, ys.size());
    std::vector<float> steps;
    for (size_t i = from + 1; i < ys.size() && ys[i - 1] < y0 - 1e-4f; ++i) steps.push_back(ys[i] - ys[i - 1]);
    ASSERT_GE(steps.size(), 6u);
    // Each whole frame of the rise covers the same share; the last one may be cut short by the end.
    const float pace = 0.64f / 0.15f / 60;
    for (size_t i = 0; i + 1 < steps.size(); ++i) EXPECT_NEAR(steps[i], pace, pace * 0.2f) << "frame " << i;
}
