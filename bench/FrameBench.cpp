// One frame of a busy scene without rendering: 500 objects (each with a
// behaviour), 200 running tweens and 50 routines, on the fixed 1/60 s clock.
#include "platform/Random.h"
#include "platform/anim/Routine.h"
#include "platform/anim/Tween.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

class Spinner : public eng::Behaviour {
public:
    float speed = 1;
    void Update() override { transform().localRotation += speed; }
    // Never returns, so all 50 routines stay live for the whole run. Each round waits a quarter of
    // a second, flips the tag and then gives up one more frame; a tag other than A becomes A
    // first.
    eng::Routine Blink() {
        for (;;) {
            co_await eng::WaitSeconds(0.25f);
            gameObject()->tag = gameObject()->tag == "A" ? "B" : "A";
            co_await eng::NextFrame();
        }
    }
};

void BM_Frame500Objects200Tweens50Routines(benchmark::State& state) {
    const uint64_t seed = 20261227;
    eng::Random::Seed(seed);
    eng::World world;
    std::vector<eng::GameObject*> objs;
    for (int i = 0; i < 500; ++i) {
        // Every tenth object is a root and the nine after it are its children: for i = 37, 37 - 7
        // = 30, so objs[30] is the parent. That makes 50 roots.
        eng::GameObject* parent = i % 10 == 0 || objs.empty() ? nullptr : objs[static_cast<size_t>(i - i % 10)];
        auto* o = world.CreateObject("obj" + std::to_string(i), parent);
        o->AddComponent<Spinner>()->speed = eng::Random::Range(0.1f, 2.f);
        objs.push_back(o);
    }
    for (int i = 0; i < 200; ++i)
        eng::Tween::LocalMoveX(objs[static_cast<size_t>(i)], 5,
                               {.duration = 1, .ease = eng::Ease::InOutSine, .loops = -1, .loopType = eng::LoopType::Yoyo});
    for (int i = 0; i < 50; ++i) {
        auto* s = objs[static_cast<size_t>(i * 10)]->GetComponent<Spinner>();
        s->StartRoutine("Blink", s->Blink());
    }
    // The first step runs before timing, so one-off work on the new objects, tweens and routines
    // stays out of the result.
    world.Step(1.f / 60);
    for (auto _ : state) world.Step(1.f / 60);
    state.SetLabel("seed " + std::to_string(seed) + ", target <= 0.25 ms/frame");
}
BENCHMARK(BM_Frame500Objects200Tweens50Routines)->Unit(benchmark::kMillisecond);

} // namespace
