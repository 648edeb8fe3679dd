#pragma once
// The whole game booted in-process on a temporary data folder, for tests that
// script input on the fixed clock and read the state dump.
#include "bot/BotBoot.h"
#include "core/GameBoot.h"
#include "platform/app/Application.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace eng::test {

class GameHarness {
public:
    /// Boots on `data` (a fresh temporary folder when none is given).
    explicit GameHarness(const std::filesystem::path& data = {}, std::vector<std::string> extraArgs = {})
        : m_data(data.empty() ? m_temp.Path() : data) {
        // Tests start on the game scene; the splash has tests of its own.
        std::vector<std::string> args = {"--headless", "--scene", "Game", "--data-dir",
                                         m_data.string()};
        // In-process games are repeatable: the random source is seeded unless a test seeds it.
        if (std::find(extraArgs.begin(), extraArgs.end(), "--seed") == extraArgs.end())
            args.insert(args.end(), {"--seed", "12345"});
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::string error;
        auto options = AppOptions::Parse(args, error);
        if (!options) throw std::runtime_error(error);
        m_app = std::make_unique<Application>(std::move(*options), WithBot(MakeGameHooks()));
        if (!m_app->Boot(error)) throw std::runtime_error("boot failed: " + error);
    }

    Application& app() { return *m_app; }
    World& world() { return m_app->world(); }
    /// The data folder the game runs on (the one given, or a fresh temporary one).
    const std::filesystem::path& DataDir() const { return m_data; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) m_app->Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    /// Press now (seen on the next frame), release on the frame after: two frames.
    void Tap(Vec2 canvas) {
        m_app->ScriptTouch(0, ScriptHost::Touch::Down, canvas);
        Frames(1);
        m_app->ScriptTouch(0, ScriptHost::Touch::Up, canvas);
        Frames(1);
    }
    /// A player's press of the button at `path`, as the script's `press`: it
    /// must be where a press at its centre reaches it (a test failure names
    /// what is in the way otherwise); then a tap there through input, two
    /// frames, the click on the second.
    bool Press(const std::string& path) {
        std::string why;
        Vec2 at;
        if (!m_app->ScriptAim(path, at, why)) {
            ADD_FAILURE() << "press " << path << ": " << why;
            return false;
        }
        Tap(at);
        return true;
    }
    /// Whether a player's press would reach the button now; the reason when not.
    bool CanPress(const std::string& path, std::string* why = nullptr) {
        std::string w;
        Vec2 at;
        bool ok = m_app->ScriptAim(path, at, w);
        if (why) *why = w;
        return ok;
    }
    nlohmann::json Dump() { return m_app->DumpState(); }
    /// A value of the state dump by the runner's path syntax; null when absent.
    nlohmann::json Value(const std::string& path) {
        nlohmann::json d = Dump();
        const nlohmann::json* v = ScriptRunner::Lookup(d, path);
        return v ? *v : nlohmann::json();
    }

private:
    TempDir m_temp;
    std::filesystem::path m_data;
    std::unique_ptr<Application> m_app;
};

} // namespace eng::test
