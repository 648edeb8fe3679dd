#pragma once
// The one seedable random source. Whole numbers come from half-open ranges
// [a, b); a == b gives a. Tests can script the next draws.
#include <cstdint>
#include <deque>
#include <random>

namespace eng {

class Random {
public:
    static void Seed(uint64_t seed);
    /// Seeds from the system's entropy (every install and run draws its own
    /// user id and samples); returns the seed, for a rerun with --seed.
    static uint64_t SeedFromEntropy();
    static uint64_t CurrentSeed();

    /// A whole number in [a, b); a when a == b; in (b, a] when b < a.
    static int Range(int a, int b);
    /// A float in [a, b] (either order).
    static float Range(float a, float b);
    /// A float in [0, 1].
    static float Value();
    /// True with the given percent chance: a draw in [0, 100) below rate.
    static bool Percent(float rate);

    /// Queues values returned by the next draws instead of the generator:
    /// whole numbers for Range(int,int), floats for the float draws.
    static void ScriptInts(std::deque<int> values);
    static void ScriptFloats(std::deque<float> values);
    static void ClearScript();

private:
    static std::mt19937_64& Engine();
};

} // namespace eng
