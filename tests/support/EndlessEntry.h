#pragma once
// Into an endless run as a player goes: home past its intro, a press on the
// endless button, the run's opening until the ball rests in the start cup.
#include "endless/GlassBallInfinity.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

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

} // namespace eng::test
