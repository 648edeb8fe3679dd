/*
 * Drives an app from a text script, one command per line, against a fake host that records what it
 * was asked to do. Parse checks the text first and names the bad line; Tick then runs a frame's
 * worth of commands and returns Running, Quit or Failed. Taps, presses and waits span several
 * ticks, so the tests tick by hand and set the host's time themselves. The dump the host returns
 * is what expect lines are compared with.
 */
#include "platform/app/ScriptRunner.h"
#include "platform/web/Web.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

struct FakeHost : ScriptHost {
    std::vector<std::string> calls;
    double time = 0;
    nlohmann::json dump = {{"GameScene", {{"SceneStatus", "Home"}, {"changing", false}}},
                           {"objects", {{"/Canvas/Play", {{"active", true}, {"text", "PLAY"}}}}},
                           {"list", {1, 2, 3}}};
    void ScriptTouch(int f, Touch p, Vec2 c) override {
        calls.push_back("touch " + std::to_string(f) + " " + std::to_string(int(p)) + " " +
                        std::to_string(int(c.x)) + "," + std::to_string(int(c.y)));
    }
    void ScriptBack() override { calls.push_back("back"); }
    void ScriptKey(const std::string& n) override { calls.push_back("key " + n); }
    bool ScriptAim(const std::string& p, Vec2& at, std::string& why) override {
        calls.push_back("aim " + p);
        // The reason and the point are filled in even on success, so the runner has to go by the
        // returned value.
        why = "missing";
        at = {30, -40};
        return p != "/Nope";
    }
    bool paused = false;
    bool ScriptPaused() override { return paused; }
    void ScriptPause() override { calls.push_back("pause"); }
    void ScriptResume() override { calls.push_back("resume"); }
    bool ScriptShot(const std::string&) override { return true; }
    nlohmann::json ScriptDump() override { return dump; }
    double ScriptTime() override { return time; }
};

// A script that does not parse fails the test here and yields an empty runner, so the helper never
// moves from an empty result.
ScriptRunner Parse(const std::string& text) {
    std::string err;
    auto r = ScriptRunner::Parse(text, err);
    EXPECT_TRUE(r) << err;
    return r ? std::move(*r) : ScriptRunner{};
}

} // namespace

TEST(ScriptRunner, RejectsBadLinesWithTheirNumber) {
    struct Row { const char* script; const char* fragment; };
    const Row rows[] = {
        {"wait 1\njump 3", "script line 2: unknown command \"jump\""},
        {"tap 10", "script line 1: wrong number of arguments"},
        {"wait soon", "wait needs seconds"},
        {"frames -2", "frames needs a whole number"},
        {"webidle -1", "webidle needs seconds"},
        {"webidle", "script line 1: wrong number of arguments"},
        {"down 1 2 12", "finger must be 0..9"},
        {"tap x 2", "coordinates must be numbers"},
        {"wait 1\nkey NOPE", "script line 2: unknown key \"NOPE\""},
        // Blanks the stream splits at but the tail cut once did not know.
        {"wait 1\nexpect a\v", "script line 2: wrong number of arguments"},
        {"expect\ra\r\r", "script line 1: wrong number of arguments"},
    };
    for (const auto& r : rows) {
        std::string err;
        EXPECT_FALSE(ScriptRunner::Parse(r.script, err)) << r.script;
        EXPECT_NE(err.find(r.fragment), std::string::npos) << err;
    }
    std::string err;
    EXPECT_TRUE(ScriptRunner::Parse("# comment\n\n  wait 0.5\r\nquit\n", err)) << err;
    EXPECT_TRUE(ScriptRunner::Parse("key Escape\nkey space\nkey B\n", err)) << err;
}

TEST(ScriptRunner, TapTakesTwoFramesAndWaitsUseGameTime) {
    FakeHost h;
    auto r = Parse("tap 10 -20\nwait 0.5\nback\nquit");
    EXPECT_EQ(r.Tick(h), ScriptRunner::Status::Running);
    EXPECT_EQ(h.calls, (std::vector<std::string>{"touch 0 0 10,-20"}));
    EXPECT_EQ(r.Tick(h), ScriptRunner::Status::Running);
    EXPECT_EQ(h.calls.back(), "touch 0 2 10,-20");
    EXPECT_EQ(r.Tick(h), ScriptRunner::Status::Running); // starts the wait
    // The wait began at time 0, so 0.49 still holds it and 0.5 ends it; back runs in the same tick
    // that ends the wait.
    h.time = 0.49;
    EXPECT_EQ(r.Tick(h), ScriptRunner::Status::Running);
    EXPECT_EQ(h.calls.size(), 2u);
    h.time = 0.5;
    EXPECT_EQ(r.Tick(h), ScriptRunner::Status::Running);
    EXPECT_EQ(h.calls.back(), "back");
    EXPECT_EQ(r.Tick(h), ScriptRunner::Status::Quit);
}

// Frames go on until the web layer has nothing in flight, or the limit passes.
TEST(ScriptRunner, WebIdleRunsFramesUntilTheRepliesAreIn) {
    FakeHost h;
    Web::SetTransport([](const WebCall&) { return WebResult{.status = 200, .body = "ok"}; });
    WebRequest req = Web::Get("http://127.0.0.1:9/x");
    auto r = Parse("webidle 5\nback\nwebidle 0\nback\nquit");
    EXPECT_EQ(r.Tick(h), ScriptRunner::Status::Running); // starts the wait
    EXPECT_EQ(r.Tick(h), ScriptRunner::Status::Running);
    EXPECT_TRUE(h.calls.empty()) << "the reply is not in yet";
    // The fake transport's answer counts as in once Poll has handed it over; until then webidle
    // keeps the script on its line.
    Web::Poll();
    EXPECT_TRUE(req.Done());
    EXPECT_EQ(r.Tick(h), ScriptRunner::Status::Running);
    EXPECT_EQ(h.calls, (std::vector<std::string>{"back"}));

    // Left unpolled on purpose: the second webidle has a limit of 0 s and must let the script go
    // on without it.
    WebRequest late = Web::Get("http://127.0.0.1:9/y");
    EXPECT_EQ(r.Tick(h), ScriptRunner::Status::Running); // a limit of 0 s
    EXPECT_EQ(r.Tick(h), ScriptRunner::Status::Running);
    EXPECT_EQ(h.calls.size(), 2u) << "went on with the request still in flight";
    // The transport and the open request are global state, so both are cleared for later tests.
    Web::SetTransport({});
    Web::Shutdown();
}

// Dots walk into the dump and numbers index lists from zero, so list.2 is 3 and list.7 is absent,
// which fails. A path starting with a slash names an entry under objects, with the field after the
// colon. The JSON false matches the word false but not 0.
TEST(ScriptRunner, ExpectComparesDumpValues) {
    struct Row { const char* line; bool ok; };
    const Row rows[] = {
        {"expect GameScene.SceneStatus Home", true},
        {"expect GameScene.SceneStatus Map", false},
        {"expect GameScene.changing false", true},
        {"expect GameScene.changing 0", false},
        {"expect /Canvas/Play:text PLAY", true},
        {"expect /Canvas/Play true", true},
        {"expect list.2 3", true},
        {"expect list.7 3", false},
        {"expect list [1,2,3]", true},
        {"expect Missing.key 1", false},
        // Form feeds, vertical tabs and inner carriage returns are blanks like any other.
        {"expect list.2\f3", true},
        {"expect\vlist.2\r3", true},
        {"expect\f/Canvas/Play:text\vPLAY", true},
    };
    for (const auto& row : rows) {
        FakeHost h;
        auto r = Parse(row.line);
        // A passing expect with nothing after it ends the script within this tick, so Quit stands
        // for a match.
        auto status = r.Tick(h);
        EXPECT_EQ(status == ScriptRunner::Status::Quit, row.ok) << row.line << ": " << r.Error();
        if (!row.ok) {
            EXPECT_NE(r.Error().find("script line 1"), std::string::npos);
        }
    }
}

TEST(ScriptRunner, FailedPressStopsWithTheLine) {
    FakeHost h;
    auto r = Parse("press /Canvas/Play\npress /Nope");
    EXPECT_EQ(r.Tick(h), ScriptRunner::Status::Running); // down
    EXPECT_EQ(r.Tick(h), ScriptRunner::Status::Running); // up
    EXPECT_EQ(r.Tick(h), ScriptRunner::Status::Failed);
    EXPECT_EQ(r.Error(), "script line 2: press /Nope: missing");
}

// A press is a tap at the button's centre: down on one frame, up on the next.
TEST(ScriptRunner, PressTapsTheButtonsCentreOverTwoFrames) {
    FakeHost h;
    // The path holds a blank, so press takes the rest of the line as one argument.
    auto r = Parse("press /Canvas/Home/Play Button\nback");
    EXPECT_EQ(r.Tick(h), ScriptRunner::Status::Running);
    EXPECT_EQ(h.calls, (std::vector<std::string>{"aim /Canvas/Home/Play Button", "touch 0 0 30,-40"}));
    EXPECT_EQ(r.Tick(h), ScriptRunner::Status::Running);
    EXPECT_EQ(h.calls.back(), "touch 0 2 30,-40");
    EXPECT_EQ(r.Tick(h), ScriptRunner::Status::Running);
    EXPECT_EQ(h.calls.back(), "back");
}

// While paused game time stands still: a wait counts the runner's frames.
TEST(ScriptRunner, WaitWhilePausedCountsFrames) {
    FakeHost h;
    h.paused = true;
    // Game time stays at 0 here, so a wait tied to it would never end; 0.5 s is counted as 0.5 x
    // 60 = 30 frames instead.
    auto r = Parse("wait 0.5\nback");
    int ticks = 0;
    // The cap stops a wait that never ends from hanging the test.
    while (h.calls.empty() && ticks < 1000) {
        EXPECT_EQ(r.Tick(h), ScriptRunner::Status::Running);
        ++ticks;
    }
    EXPECT_EQ(ticks, 31) << "30 frames of waiting, then the back on the next";
    EXPECT_EQ(h.time, 0);
}
