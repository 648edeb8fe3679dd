/*
 * Runs bar flashes on the fixed clock and samples the pose in mid-flash and after the end. The
 * fixture hosts the flash on a separate object, so a test can stop or deactivate the host without
 * touching the bar. Each test of the fixture's bar ends by comparing it with the same rest pose.
 */
#include "play/EffectBar.h"

#include "PlayScene.h"

#include <cmath>

using play::test::PlayScene;

namespace {
struct Host final : eng::Behaviour {};

// A 200-high bar at (1, 2) turned by 30 degrees, and a behaviour to run its flashes.
struct BarFixture {
    PlayScene s;
    eng::GameObject* bar = nullptr;
    Host* host = nullptr;
    const eng::Vec3 rest{1, 2, 0};

    BarFixture() {
        eng::World& w = s.game.world();
        bar = w.CreateObject("Bar");
        bar->transform.localPosition = rest;
        bar->transform.localRotation = 30;
        bar->transform.localScale = {1, 0, 1};
        // A height of 200 makes the expected move 200 / 100 = 2 world units.
        bar->AddComponent<EffectBar>()->layoutHeight = 200;
        bar->SetActive(false);
        host = w.CreateObject("Host")->AddComponent<Host>();
    }
    void ExpectAtRest(const std::string& when) {
        EXPECT_FALSE(bar->activeSelf()) << when;
        EXPECT_NEAR(bar->transform.localPosition.x, rest.x, 1e-4) << when;
        EXPECT_NEAR(bar->transform.localPosition.y, rest.y, 1e-4) << when;
        // Compared modulo 360, so a bar that ends at 390 degrees counts as back at 30.
        EXPECT_NEAR(std::fmod(bar->transform.localRotation, 360.f), 30, 1e-3) << when;
    }
};
} // namespace

TEST(EffectBar, FlashGrowsTurnsShrinksAndComesBack) {
    BarFixture f;
    // The second round starts from whatever the first left behind, so a leftover shift or turn
    // would show here.
    for (int round = 0; round < 2; ++round) {
        EffectBar::Flash(f.bar, f.host);
        EXPECT_TRUE(f.bar->activeSelf());
        f.s.game.Seconds(0.1f);
        f.s.game.Frames(1);
        EXPECT_GT(f.bar->transform.localScale.y, 0.8f) << "grown to 1, now shrinking";
        EXPECT_NEAR(f.bar->transform.localRotation, 210, 1e-3) << "half turn";
        // Moved by height / -100 along its turned y axis: 2 world units along the bar's direction.
        const float rad = 30 * 3.14159265f / 180;
        // The bar's y axis at 30 degrees is (-0.5, 0.866), so a move of 2 from (1, 2) gives x = 0
        // and y = 3.732.
        EXPECT_NEAR(f.bar->transform.localPosition.x, f.rest.x - 2 * std::sin(rad), 1e-3);
        EXPECT_NEAR(f.bar->transform.localPosition.y, f.rest.y + 2 * std::cos(rad), 1e-3);
        f.s.game.Seconds(0.12f);
        f.ExpectAtRest("after flash " + std::to_string(round + 1));
        EXPECT_NEAR(f.bar->transform.localScale.y, 0, 1e-3);
    }
}

TEST(EffectBar, SlowFlashDoublesTimeScaleAndMove) {
    BarFixture f;
    EffectBar::Flash(f.bar, f.host, true);
    f.s.game.Seconds(0.1f);
    // A flash at normal speed has already reached 210 degrees by this time.
    EXPECT_LT(f.bar->transform.localRotation, 100) << "still growing at 0.1 s";
    f.s.game.Seconds(0.1f);
    f.s.game.Frames(1);
    EXPECT_NEAR(f.bar->transform.localScale.y, 2, 0.1);
    const float rad = 30 * 3.14159265f / 180;
    // Twice the normal move: 2 + 4 * 0.866 = 5.464.
    EXPECT_NEAR(f.bar->transform.localPosition.y, f.rest.y + 4 * std::cos(rad), 1e-3);
    f.s.game.Seconds(0.25f);
    f.ExpectAtRest("after the slow flash");
}

// A flash cut off half-way leaves its bar at rest, never turned or moved.
TEST(EffectBar, CutOffFlashLeavesTheBarAtRest) {
    const char* ways[] = {"stopped", "host deactivated", "flashed again"};
    for (const char* way : ways) {
        BarFixture f;
        EffectBar::Flash(f.bar, f.host);
        // Past the turn and move at 0.1 s, but before the flash has ended.
        f.s.game.Seconds(0.15f); // turned and moved
        ASSERT_NEAR(f.bar->transform.localRotation, 210, 1e-3);
        if (std::string(way) == "stopped") f.host->StopAllRoutines();
        else if (std::string(way) == "host deactivated") f.host->gameObject()->SetActive(false);
        else {
            EffectBar::Flash(f.bar, f.host);
            // No frame has run since the call, so the return to rest must happen inside Flash
            // itself.
            EXPECT_NEAR(f.bar->transform.localRotation, 30, 1e-3) << "a new flash starts from rest";
            f.s.game.Seconds(0.3f);
        }
        // Longer than a whole flash, so a routine that survived the cut would still have time to
        // move the bar.
        f.s.game.Seconds(0.3f);
        f.ExpectAtRest(way);
    }
}

TEST(EffectBar, LevelFlowHookFlashesOnTheBall) {
    PlayScene s;
    s.Enter(1);
    ASSERT_TRUE(CreateLevel::EffectAni) << "the hook is set at registration";
    ASSERT_FALSE(s.ball().EffectBar.empty()) << "the ball carries its flash bars";
    eng::GameObject* bar = s.ball().EffectBar[0].Get();
    CreateLevel::EffectAni(bar);
    EXPECT_TRUE(bar->activeSelf());
    s.game.Seconds(0.3f);
    EXPECT_FALSE(bar->activeSelf());
}
