/*
 * Plans rides for the floors below the best score, then answers floor by floor which gift is due.
 * The plan is made once and lives in two arrays borrowed from the generator. Decide reads them
 * through Check, which also pushes later entries up after a placement, and falls back on Chances
 * when nothing is due.
 */
#include "endless/GiftSchedule.h"

#include "levels/Tuner.h"
#include "platform/Log.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <string>

using eng::Random;

namespace {
constexpr float kDefaultRate = 0.7f;
} // namespace

void GiftSchedule::decideWhereToButRocketAndSpring(int P, int B, float r) {
    if (P >= B) return;
    if (!std::isfinite(r) || r < 0 || r > 1) {
        // The saved rate only moves between 0.3 and 0.75; anything else would
        // schedule more rides than there are floors below the best.
        eng::Log::Warning("[BuildInfinity] gift rate " + std::to_string(r) + " out of range, using 0.7");
        r = kDefaultRate;
    }
    // Floors to cover by rides, cut to a whole number. With P 0, B 100 and r 0.7 it is 97 * 0.7 =
    // 67; with P 99 it is -2 * 0.7, cut to -1, so S is clamped below.
    const int g = static_cast<int>(static_cast<float>(B - P - 3) * r);
    const int R = g / Tuner::rocketFloor;
    const int S = std::max(0, (g % Tuner::rocketFloor) / Tuner::springFloor);
    // Placed gifts push later entries up, so the draws end short of the best by the length of the
    // rides.
    const int top = B - 3 - (Tuner::rocketFloor * R + Tuner::springFloor * S);
    for (int i = 0; i < R; ++i) RocketFloorArray.push_back(Random::Range(3, top));
    for (int i = 0; i < S; ++i) SpringFloorArray.push_back(Random::Range(3, top));
    std::sort(RocketFloorArray.begin(), RocketFloorArray.end());
    std::sort(SpringFloorArray.begin(), SpringFloorArray.end());
}

GiftKind GiftSchedule::Check(GiftKind kind, int F, bool rideLanding) {
    const bool spring = kind == GiftKind::Spring;
    std::vector<int>& own = spring ? SpringFloorArray : RocketFloorArray;
    std::vector<int>& other = spring ? RocketFloorArray : SpringFloorArray;
    const int step = spring ? kAfterSpring : kAfterRocket;
    for (size_t j = 0; j < own.size(); ++j) {
        if (own[j] != F) continue;
        if (!rideLanding) {
            // A balloon on 10 turns balloons 10, 10, 14 into 10, 13, 17 and rockets 8, 12 into 8,
            // 15.
            for (size_t k = j + 1; k < own.size(); ++k) own[k] += step;
            for (int& e : other)
                if (e >= F) e += step;
        } else {
            // The rest of the schedule stays; only what was due on this one
            // point moves up, as it would after a gift anywhere else.
            for (size_t k = j + 1; k < own.size(); ++k)
                if (own[k] == F) own[k] += step;
            for (int& e : other)
                if (e == F) e += step;
        }
        return kind;
    }
    return GiftKind::None;
}

GiftKind GiftSchedule::Chances(int F, int B, bool opening) {
    if (F < B) {
        if (Random::Percent(Tuner::SpringRateUnderHigh)) return GiftKind::Spring;
        if (!opening && Random::Percent(Tuner::RocketRate)) return GiftKind::Rocket;
        return GiftKind::None;
    }
    if (Random::Percent(Tuner::RocketRate)) return GiftKind::Rocket;
    if (Random::Percent(Tuner::SpringRate)) return GiftKind::Spring;
    return GiftKind::None;
}

GiftKind GiftSchedule::Decide(int F, int B, bool rideLanding, bool opening, bool inBoss) {
    if (inBoss) return GiftKind::None;
    if (F < B) {
        // Random order, so that one kind does not win each floor where both are due; Check has
        // moved the other up, not dropped it.
        const bool springFirst = Random::Range(0, 2) == 1;
        const GiftKind first = springFirst ? GiftKind::Spring : GiftKind::Rocket;
        const GiftKind second = springFirst ? GiftKind::Rocket : GiftKind::Spring;
        GiftKind g = Check(first, F, rideLanding);
        if (g == GiftKind::None) g = Check(second, F, rideLanding);
        if (g != GiftKind::None) return g;
    }
    return Chances(F, B, opening);
}

// Check matches by equality, so an entry left on F + 1 would be passed over.
void GiftSchedule::SkipDoubleFloor(int F) {
    for (int& e : RocketFloorArray)
        if (e >= F + 1) e += 1;
    for (int& e : SpringFloorArray)
        if (e >= F + 1) e += 1;
}
