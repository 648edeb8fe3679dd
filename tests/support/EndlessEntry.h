#pragma once
// Into an endless run as a player goes: home past its intro, a press on the
// endless button, the run's opening until the ball rests in the start cup.
#include "endless/GlassBallInfinity.h"
#include "play/FloorData.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng::test {

inline constexpr const char* kEndlessButton = "/NoBlurCanvus/Home/EndlessButton";

/// The run's ball, resting in the start cup `settle` seconds after the press; null on failure.
inline GlassBallInfinity* EnterEndless(GameHarness& game, float settle = 2.5f) {
    game.Seconds(3);
    if (!game.Press(kEndlessButton)) return nullptr;
    game.Seconds(settle);
    GlassBallInfinity* ball = GlassBallInfinity::instance;
    EXPECT_NE(ball, nullptr);
    return ball;
}

/// Quick combo steps, as quick landings give them: `lives` full rings.
inline void GiveLives(GlassBallInfinity& ball, int lives) {
    GlassBallInfinity::keepCombo = true;
    for (int k = 0; k < 12 * lives; ++k) ball.ComboStep(true);
}

/// Taps the shoot area when the ball's glass stands well away from the next
/// one, so the straight shot misses it and comes back down onto its floor
/// (as a player's badly timed tap does); false when that moment never comes.
inline bool TapForAMiss(GameHarness& game, GlassBallInfinity& ball) {
    for (int f = 0; f < 60 * 20; ++f) {
        eng::GameObject* cup = ball.TheCup.Get();
        auto* fd = cup && cup->Parent() ? cup->Parent()->GetComponent<FloorData>() : nullptr;
        eng::GameObject* next = fd ? fd->nextCup.Get() : nullptr;
        if (ball.inCup && next && std::abs(cup->transform.position().x - next->transform.position().x) > 3) {
            game.Tap({0, 0});
            return true;
        }
        game.Frames(1);
    }
    return false;
}

} // namespace eng::test
