/*
 * Serves all draws from one shared state: a generator, the seed it was last given and two queues
 * of scripted values. Both Range functions take from their queue first, returning the value
 * without a range check and without advancing the generator. Value and Percent draw through Range,
 * so scripts reach them too.
 */
#include "platform/Random.h"

#include <algorithm>
#include <chrono>

namespace eng {
namespace {
struct State {
    // Same number as the engine's below, so CurrentSeed is right even before the first Seed.
    uint64_t seed = 12345;
    std::mt19937_64 engine{12345};
    std::deque<int> ints;
    std::deque<float> floats;
};
State& S() {
    static State s;
    return s;
}
} // namespace

std::mt19937_64& Random::Engine() { return S().engine; }

// Restarts the sequence but leaves queued script values in place.
void Random::Seed(uint64_t seed) {
    S().seed = seed;
    S().engine.seed(seed);
}
uint64_t Random::SeedFromEntropy() {
    std::random_device device;
    uint64_t seed = (static_cast<uint64_t>(device()) << 32) ^ device();
    // A random device that is only a fixed generator still differs per run by the clock.
    seed ^= static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()) * 0x9E3779B97F4A7C15ull;
    Seed(seed);
    return seed;
}

uint64_t Random::CurrentSeed() { return S().seed; }

int Random::Range(int a, int b) {
    auto& s = S();
    if (!s.ints.empty()) {
        int v = s.ints.front();
        s.ints.pop_front();
        return v;
    }
    // Has to come before the distributions, which need a lower bound no greater than the upper; it
    // uses up no draw.
    if (a == b) return a;
    // Range(5, 2) gives 3, 4 or 5.
    if (b < a) { // (b, a]
        std::uniform_int_distribution<int> d(b + 1, a);
        return d(Engine());
    }
    // The distribution includes both ends, hence b - 1.
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(Engine());
}

float Random::Range(float a, float b) {
    auto& s = S();
    if (!s.floats.empty()) {
        float v = s.floats.front();
        s.floats.pop_front();
        return v;
    }
    if (a == b) return a;
    float lo = std::min(a, b), hi = std::max(a, b);
    std::uniform_real_distribution<double> d(0.0, 1.0);
    return static_cast<float>(lo + (hi - lo) * d(Engine()));
}

float Random::Value() { return Range(0.f, 1.f); }

// The draw is a whole number 0..99, so a rate of 25 passes for 0..24, and a rate of 0.5 passes for
// 0 alone, as a rate of 1 does.
bool Random::Percent(float rate) { return static_cast<float>(Range(0, 100)) < rate; }

void Random::ScriptInts(std::deque<int> values) { S().ints = std::move(values); }
void Random::ScriptFloats(std::deque<float> values) { S().floats = std::move(values); }
void Random::ClearScript() {
    S().ints.clear();
    S().floats.clear();
}

} // namespace eng
