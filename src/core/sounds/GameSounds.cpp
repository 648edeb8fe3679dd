/*
 * Builds the one table that ties clip names to the code that makes their samples, and hands it to
 * the clip library. Build runs once, on the first call to All, and the recipes hold functions
 * rather than samples, so filling the table renders nothing. Effects carry a fixed length in
 * samples, while music loops carry a function that works out their length from the tempo.
 */
#include "core/sounds/GameSounds.h"

#include "core/sounds/EffectRecipes.h"
#include "core/sounds/JazzLoop.h"

using eng::ClipRecipe;
using eng::Synth;

namespace {

// An effect's length is written beside it (a test holds each against the
// samples made), so that a clip still being made on the worker can answer
// its length at once: a silent device plays by lengths alone and would
// otherwise wait for the samples in the frame that plays it.
ClipRecipe Effect(std::string name, Synth::Buffer (*make)(), size_t frames) {
    // The length is taken on trust here, so it has to change together with the recipe.
    // ButtonClick, for example, is 0.02 s of tone plus 0.02 s of release, and 0.04 * 44100 = 1764.
    return {.name = std::move(name), .channels = 1, .music = false, .make = make, .frames = frames};
}

// Both lambdas capture the definition by value, because the parameter is gone by the time they are
// called. Sharing one definition keeps the stated length and the rendered loop in step.
ClipRecipe Music(std::string name, JazzLoopDef def) {
    return {.name = std::move(name), .channels = 2, .music = true, .make = [def] { return JazzLoop::Render(def); },
            .seconds = [def] { return JazzLoop::Seconds(def); }};
}

std::vector<ClipRecipe> Build() {
    std::vector<ClipRecipe> all = {
        Effect("ButtonClick", &EffectRecipes::ButtonClick, 1764),
        Effect("Punch", &EffectRecipes::Punch, 10584),
        Effect("Shoot", &EffectRecipes::Shoot, 15435),
        Effect("TouchFloor", &EffectRecipes::TouchFloor, 8379),
        Effect("Fail", &EffectRecipes::Fail, 86877),
        Effect("Revive", &EffectRecipes::Revive, 44100),
        Effect("Ding", &EffectRecipes::Ding, 79600),
        Effect("Pass", &EffectRecipes::Pass, 79380),
        Effect("Tick", &EffectRecipes::Tick, 1984),
        Effect("Snap", &EffectRecipes::Snap, 5292),
        Effect("Score", &EffectRecipes::Score, 18743),
        Effect("BubbleBreak", &EffectRecipes::BubbleBreak, 6835),
        Effect("RocketReady", &EffectRecipes::RocketReady, 24696),
        Effect("Rocket", &EffectRecipes::Rocket, 70560),
        Effect("Balloon", &EffectRecipes::Balloon, 48951),
        Effect("Liqueur", &EffectRecipes::Liqueur, 59535),
        Effect("SFX_click", &EffectRecipes::SplashClick, 3969),
        Effect("SFX_explosion", &EffectRecipes::Explosion, 61740),
    };
    // Indexed by variant, so the order must match Ice(0) to Ice(6). If the count grows, entries
    // not filled in here would be 0.
    constexpr size_t kIceFrames[EffectRecipes::kIceCount] = {20065, 21499, 18081, 20397, 16096, 19294, 14112};
    for (int i = 0; i < EffectRecipes::kIceCount; ++i) {
        // The variant needs a lambda with its own copy of i; Effect takes a plain function
        // pointer, which can't carry one.
        all.push_back({.name = "Ice" + std::to_string(i), .channels = 1, .music = false,
                       .make = [i] { return EffectRecipes::Ice(i); }, .frames = kIceFrames[i]});
    }

    using C = JazzChanges;
    // Music comes after the last effect, which keeps the order the header promises.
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
    // Map numbers in the names start at 1: maps[0] becomes BGM_Map1 and maps[8] becomes BGM_Map9.
    for (int m = 0; m < 9; ++m) all.push_back(Music("BGM_Map" + std::to_string(m + 1), maps[m]));
    return all;
}

} // namespace

const std::vector<ClipRecipe>& GameSounds::All() {
    // A function-local static is built on first use, and the language makes that initialisation
    // happen once even with several threads. The returned reference stays valid until the program
    // ends.
    static const std::vector<ClipRecipe> s_all = Build();
    return s_all;
}

void GameSounds::Register() { eng::ClipRecipes::Register(All()); }
