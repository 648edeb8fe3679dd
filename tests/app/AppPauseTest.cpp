// A paused application steps no frames: game time and app time stand still,
// the sound holds, and a resume goes on where it stopped.
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "support/GameHarness.h"
#include "support/SdlEvents.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

using eng::test::GameHarness;

namespace {
// The event is zeroed first, so the fields not set here hold 0 instead of stray memory.
SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event App(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}
double AppTime(GameHarness& g) { return g.Value("records.TzStatsDb.appTimeInSeconds").get<double>(); }
} // namespace

TEST(AppPause, MinimisedOrInTheBackgroundNoFrameIsStepped) {
    struct Row {
        const char* what;
        SDL_Event pause, resume;
    };
    // The two ways into a pause: a desktop window being minimised, and the application events that
    // SDL sends on mobile systems. Both must have the same effect.
    const Row rows[] = {
        {"minimised", Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)},
        {"background", App(SDL_APP_WILLENTERBACKGROUND), App(SDL_APP_DIDENTERFOREGROUND)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row gets its own game, so the second does not inherit the first one's pause or
        // clock.
        GameHarness g;
        g.Frames(60);
        const auto frame = g.world().clock.frameCount;
        const double time = g.world().clock.time, app = AppTime(g);
        auto audio = eng::AudioSystem::Device();
        ASSERT_TRUE(audio);
        // Only channels that play before the pause are followed, since idle ones would have
        // nothing to hold or resume. The assertion below keeps the later loops from passing on an
        // empty list.
        std::vector<int> playing;
        for (int c = 0; c < audio->ChannelCount(); ++c)
            if (audio->IsPlaying(c)) playing.push_back(c);
        ASSERT_FALSE(playing.empty()) << "the home music plays";
        eng::test::Push(r.pause);
        // 120 turns of the main loop, two seconds' worth, during which neither the frame count nor
        // either clock may move.
        g.Frames(120);
        EXPECT_TRUE(g.app().Paused());
        for (int c : playing) EXPECT_TRUE(audio->IsPaused(c)) << "channel " << c << " holds";
        EXPECT_EQ(g.world().clock.frameCount, frame);
        EXPECT_DOUBLE_EQ(g.world().clock.time, time);
        EXPECT_DOUBLE_EQ(AppTime(g), app);
        eng::test::Push(r.resume);
        // All 30 frames count, including the one that takes in the resume event, so both clocks
        // gain 30 / 60 = 0.5 s. None of the two paused seconds is caught up.
        g.Frames(30);
        EXPECT_FALSE(g.app().Paused());
        for (int c : playing) EXPECT_TRUE(audio->IsPlaying(c)) << "channel " << c << " plays on";
        EXPECT_EQ(g.world().clock.frameCount, frame + 30) << "the frame that sees the resume steps";
        EXPECT_NEAR(g.world().clock.time, time + 30 / 60.0, 1e-4);
        EXPECT_NEAR(AppTime(g), app + 30 / 60.0, 1e-3);
    }
}

// The script's pause: a wait while paused counts the runner's frames (game
// time stands still, so it cannot wait for game time) and never hangs.
TEST(AppPause, ScriptPauseWaitResumeGoesOnWhereItStopped) {
    eng::test::TempDir dir;
    auto at = [&](const char* n) { return (dir / n).string(); };
    // The first dump is taken after the pause command, so it holds the frozen values that the
    // second must match. The third follows half a second of running time after the resume.
    std::ofstream(dir / "s.txt") << "wait 1\npause\ndump " << at("a.json") << "\nwait 2\nframes 30\ndump " << at("b.json")
                                 << "\nresume\nwait 0.5\ndump " << at("c.json") << "\nquit\n";
    // The run gets its own data folder, so the records it reads and writes are those of this test
    // alone.
    std::string cmd = std::string(TAMBLO_BINARY) + " --headless --scene Game --data-dir " + dir.Path().string() +
                      " --script " + at("s.txt") + " > /dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    // system returns a wait status, not the exit code. It must be known that the process ended by
    // itself before WEXITSTATUS means anything.
    ASSERT_TRUE(WIFEXITED(rc));
    ASSERT_EQ(WEXITSTATUS(rc), 0);
    auto load = [&](const char* n) {
        std::ifstream in(dir / n);
        return nlohmann::json::parse(in);
    };
    auto a = load("a.json"), b = load("b.json"), c = load("c.json");
    EXPECT_EQ(a["paused"], true);
    EXPECT_EQ(b["frame"], a["frame"]) << "2 s and 30 frames paused: not one frame stepped";
    EXPECT_DOUBLE_EQ(b["time"].get<double>(), a["time"].get<double>());
    EXPECT_DOUBLE_EQ(b["records"]["TzStatsDb"]["appTimeInSeconds"].get<double>(),
                     a["records"]["TzStatsDb"]["appTimeInSeconds"].get<double>());
    EXPECT_EQ(c["paused"], false);
    // The wait ends on a whole frame, so the time may be off by up to one and a half frames, 0.025
    // s. Catching up the paused 2 s would miss this by far.
    EXPECT_NEAR(c["time"].get<double>(), a["time"].get<double>() + 0.5, 1.5 / 60);
    EXPECT_NEAR(c["records"]["TzStatsDb"]["appTimeInSeconds"].get<double>(),
                a["records"]["TzStatsDb"]["appTimeInSeconds"].get<double>() + 0.5, 1.5 / 60);
}
