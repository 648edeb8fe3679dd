#include "platform/audio/ClipRecipes.h"

#include "platform/audio/EffectRecipes.h"
#include "platform/audio/JazzLoop.h"

namespace eng {
namespace {

ClipRecipe Effect(std::string name, Synth::Buffer (*make)()) {
    return {.name = std::move(name), .channels = 1, .music = false, .make = make};
}

ClipRecipe Music(std::string name, JazzLoopDef def) {
    return {.name = std::move(name), .channels = 2, .music = true, .make = [def] { return JazzLoop::Render(def); },
            .seconds = [def] { return JazzLoop::Seconds(def); }};
}

std::vector<ClipRecipe> Build() {
    std::vector<ClipRecipe> all = {
        Effect("ButtonClick", &EffectRecipes::ButtonClick),
        Effect("Punch", &EffectRecipes::Punch),
        Effect("Shoot", &EffectRecipes::Shoot),
        Effect("TouchFloor", &EffectRecipes::TouchFloor),
        Effect("Fail", &EffectRecipes::Fail),
        Effect("Revive", &EffectRecipes::Revive),
        Effect("Ding", &EffectRecipes::Ding),
        Effect("Pass", &EffectRecipes::Pass),
        Effect("Tick", &EffectRecipes::Tick),
        Effect("Snap", &EffectRecipes::Snap),
        Effect("Score", &EffectRecipes::Score),
        Effect("BubbleBreak", &EffectRecipes::BubbleBreak),
        Effect("RocketReady", &EffectRecipes::RocketReady),
        Effect("Rocket", &EffectRecipes::Rocket),
        Effect("Balloon", &EffectRecipes::Balloon),
        Effect("Liqueur", &EffectRecipes::Liqueur),
        Effect("SFX_click", &EffectRecipes::SplashClick),
        Effect("SFX_explosion", &EffectRecipes::Explosion),
    };
    for (int i = 0; i < EffectRecipes::kIceCount; ++i) {
        all.push_back({.name = "Ice" + std::to_string(i), .channels = 1, .music = false,
                       .make = [i] { return EffectRecipes::Ice(i); }});
    }

    using C = JazzChanges;
    all.push_back(Music("MapBGM", {.key = 65, .bpm = 112, .swing = 0.64f, .changes = C::Turnaround, .seed = 101}));
    all.push_back(Music("LevelBGM", {.key = 70, .bpm = 128, .swing = 0.62f, .changes = C::Stroll, .seed = 202}));
    all.push_back(Music("BossBGM", {.key = 60, .bpm = 152, .swing = 0.6f, .changes = C::Bridge, .seed = 303,
                                    .trumpet = true, .drive = true}));
    // One loop per map: each its own key, tempo and changes, the late-night
    // maps slower and the summer ones brighter.
    const JazzLoopDef maps[9] = {
        {.key = 65, .bpm = 108, .swing = 0.66f, .changes = C::Turnaround, .seed = 11},
        {.key = 70, .bpm = 116, .swing = 0.64f, .changes = C::Blackbird, .seed = 12},
        {.key = 63, .bpm = 120, .swing = 0.64f, .changes = C::Stroll, .seed = 13, .trumpet = true},
        {.key = 67, .bpm = 124, .swing = 0.62f, .changes = C::Bridge, .seed = 14},
        {.key = 60, .bpm = 128, .swing = 0.62f, .changes = C::Turnaround, .seed = 15, .trumpet = true},
        {.key = 62, .bpm = 132, .swing = 0.6f, .changes = C::Blackbird, .seed = 16},
        {.key = 68, .bpm = 136, .swing = 0.6f, .changes = C::Stroll, .seed = 17},
        {.key = 69, .bpm = 140, .swing = 0.58f, .changes = C::Bridge, .seed = 18, .trumpet = true},
        {.key = 64, .bpm = 144, .swing = 0.58f, .changes = C::Turnaround, .seed = 19, .drive = true},
    };
    for (int m = 0; m < 9; ++m) all.push_back(Music("BGM_Map" + std::to_string(m + 1), maps[m]));
    return all;
}

} // namespace

const std::vector<ClipRecipe>& ClipRecipes::All() {
    static const std::vector<ClipRecipe> s_all = Build();
    return s_all;
}

const ClipRecipe* ClipRecipes::Find(std::string_view name) {
    for (const ClipRecipe& r : All()) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

} // namespace eng
