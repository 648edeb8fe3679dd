#pragma once
// The running game: options, SDL, the world, the devices, the frame loop, the
// script runner and the state dump. main() builds one with the game's hooks;
// tests build one in-process on a temporary data folder.
#include "platform/app/AppOptions.h"
#include "platform/app/ScriptRunner.h"
#include "platform/scene/World.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace eng {

class Button;
class ComponentRegistry;
class Prefs;

/// What the game plugs into the application.
struct GameHooks {
    /// Registers the game's behaviours with the component registry.
    std::function<void(ComponentRegistry&)> registerComponents;
    /// The scene layout loaded at start (assets/scenes/NAME.json).
    std::string firstScene = "Game";
    /// Application pause (true) and resume (false), forwarded to the plugin host.
    std::function<void(bool paused)> onPause;
    /// Game-side parts of the state dump (screen state, stored records).
    std::function<void(nlohmann::json& dump)> dumpState;
    /// The level table and tuning data for --dump-tables.
    std::function<nlohmann::json()> dumpTables;
    /// After the world exists and before the first scene loads.
    std::function<void()> beforeSceneLoad;
};

class Application final : public ScriptHost {
public:
    Application(AppOptions options, GameHooks hooks);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The process entry: parse, boot, run; returns the exit status.
    static int Main(int argc, char** argv, GameHooks hooks);
    static Application* Current();

    /// SDL, data folder, settings, devices, world and the first scene.
    bool Boot(std::string& error);
    /// One frame: platform events, script, world step, audio, drawing.
    void Frame();
    /// Frames until quit; returns the exit status.
    int Run();

    /// Orderly quit: the application pause runs first and every record is saved.
    void Quit();
    bool QuitRequested() const { return m_quit; }
    void Pause();
    void Resume();
    bool Paused() const { return m_paused; }

    World& world() { return *m_world; }
    Prefs& prefs() { return *m_prefs; }
    const AppOptions& options() const { return m_options; }
    nlohmann::json DumpState();
    /// Draws the current state into a PNG now.
    bool Screenshot(const std::string& png);

    // ScriptHost
    void ScriptTouch(int finger, Touch phase, Vec2 canvasPos) override;
    void ScriptBack() override;
    void ScriptKey(const std::string& name) override;
    /// Typed text on the next frame, as the system's text input gives it.
    void ScriptText(const std::string& text) override;
    bool ScriptAim(const std::string& pathOrName, Vec2& canvasPoint, std::string& error) override;
    bool ScriptPaused() override { return m_paused; }
    double ScriptFrameTime() override { return m_options.frameTime; }
    void ScriptPause() override { Pause(); }
    void ScriptResume() override { Resume(); }
    bool ScriptShot(const std::string& png) override { return Screenshot(png); }
    nlohmann::json ScriptDump() override { return DumpState(); }
    double ScriptTime() override { return m_world->clock.time; }

private:
    struct Devices;
    void PollEvents();
    /// The active, interactable button at a path or name; null with a reason.
    Button* FindButton(const std::string& pathOrName, std::string& error);
    void Draw();
    void Finish();

    AppOptions m_options;
    GameHooks m_hooks;
    std::unique_ptr<Prefs> m_prefs;
    std::unique_ptr<World> m_world;
    std::unique_ptr<Devices> m_devices;
    std::optional<ScriptRunner> m_script;
    std::vector<std::function<void()>> m_pendingInput;
    /// Sound channels the pause held, let go on by the resume.
    std::vector<int> m_heldChannels;
    bool m_sdl = false;
    bool m_quit = false;
    bool m_paused = false;
    int m_exitCode = 0;
};

} // namespace eng
