#include "platform/app/Application.h"

#include "platform/HeapPolicy.h"
#include "platform/JobQueue.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/app/FramePacer.h"
#include "platform/app/StateDump.h"
#include "platform/device/Device.h"
#include "platform/ads/AdSdk.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/sdl/MixerLibrary.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/input/Input.h"
#include "platform/native/NativeHelper.h"
#include "platform/render/ImageLibrary.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EngineUiComponents.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/web/CurlLibrary.h"
#include "platform/web/Web.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Files.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/Settings.h"

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace eng {
namespace {
Application* s_current = nullptr;

// SIGTERM: the first asks for an orderly end at the next frame; a second, or
// one before the first frame has run (a stuck start polls no events), ends
// the process at once with the signal's default.
volatile std::sig_atomic_t s_termAsked = 0;
volatile std::sig_atomic_t s_running = 0;
// Only the game's own process takes the signal over, not a test that boots the game in-process.
bool s_ownsProcess = false;

extern "C" void OnTerm(int sig) {
    if (s_termAsked || !s_running) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    s_termAsked = 1;
}

void CatchTerm() {
    s_termAsked = 0;
    s_running = 0;
    std::signal(SIGTERM, OnTerm);
}

// Both default sizes have the same 6:13 shape, so a headless picture shows the window's layout at
// a larger scale.
constexpr int kHeadlessWidth = 540, kHeadlessHeight = 1170;
constexpr int kWindowWidth = 450, kWindowHeight = 975;
} // namespace

// Members are destroyed in reverse order, which matters because the scene renderer is built on a
// reference to the render device and must go before it.
struct Application::Devices {
    std::unique_ptr<RenderDevice> render;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<EventSystem> events;
};

namespace {
void RegisterEngineComponents(ComponentRegistry& registry) {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterEngineUiComponents(registry);
    RegisterAudioComponents(registry);
    RegisterFxComponents(registry);
    RegisterAnimComponents(registry);
    StateDump::AddDescriber([](const GameObject& o, nlohmann::json& e) {
        if (auto* t = o.GetComponent<Text>(); t && t->enabled()) e["text"] = t->text;
        if (auto* b = o.GetComponent<Button>()) e["interactable"] = b->IsInteractable();
        // UI objects also give their place on the reference canvas, where taps are aimed.
        if (Canvas* c = Canvas::Of(&o); c && c->gameObject() != &o) {
            Vec2 p = c->gameObject()->transform.InverseTransformPoint(o.transform.position().xy());
            e["canvasPos"] = {std::round(p.x * 10.0) / 10.0, std::round(p.y * 10.0) / 10.0};
        }
    });
}
} // namespace

Application::Application(AppOptions options, GameHooks hooks)
    : m_options(std::move(options)), m_hooks(std::move(hooks)), m_devices(std::make_unique<Devices>()) {
    s_current = this;
    // The vendor stand-ins sit below the shell: it tells them what they may use of it.
    AdSdk::SetInteractive(!m_options.headless);
    NativeHelper::SetScreenCapture([this](const std::filesystem::path& png) { return Screenshot(png.string()); });
}

Application::~Application() {
    Web::Shutdown();
    SceneManager::Reset();
    m_world.reset();
    m_devices.reset();
    AudioSystem::Close();
    Input::Reset();
    m_prefs.reset();
    // Last of the app's work: what the workers have in hand finishes, what is
    // still queued (an analytics answer, a preload) is dropped, and no worker
    // thread stays behind.
    JobQueue::Shared().Stop();
    if (m_sdl) SDL_Quit();
    if (s_current == this) {
        s_current = nullptr;
        AdSdk::SetInteractive(false);
        NativeHelper::SetScreenCapture({});
    }
}

Application* Application::Current() { return s_current; }

bool Application::Boot(std::string& error) {
    // The first scene's layouts are parsed meanwhile, on the layout worker.
    const std::string first = m_options.scene.empty() ? m_hooks.firstScene : m_options.scene;
    SceneLoader::Prefetch({first});
    if (!m_options.settingsFile.empty()) Settings::Current().LoadFile(m_options.settingsFile);
    // A window plays sound and draws sprites from its first frame: their
    // libraries load meanwhile instead of on the first use.
    if (!m_options.headless) {
        MixerLibrary::Preload();
        ImageLibrary::Preload();
        if (!Settings::Current().GetString("server.sdkBase", "").empty() || m_options.devServer) CurlLibrary::Preload();
    }
    // A given seed makes a run repeatable; otherwise each run draws its own.
    if (m_options.seed) Random::Seed(*m_options.seed);
    else Log::Info("random seed " + std::to_string(Random::SeedFromEntropy()) + " (rerun with --seed)");

    Uint32 flags = SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (!m_options.headless) flags |= SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_HAPTIC;
    if (SDL_Init(flags) != 0) {
        error = std::string("SDL could not start: ") + SDL_GetError();
        return false;
    }
    m_sdl = true;
    // In place of SDL's handler, which only queues a quit that a stuck start never reads.
    if (s_ownsProcess) CatchTerm();

    std::filesystem::path data = m_options.dataDir.empty() ? Files::DefaultPersistentDataPath()
                                                           : std::filesystem::path(m_options.dataDir);
    if (!Files::SetPersistentDataPath(data)) {
        error = "cannot use the data folder " + data.string();
        return false;
    }
    m_prefs = std::make_unique<Prefs>(Prefs::InDataFolder());

    RenderDeviceDef rd;
    rd.windowed = !m_options.headless;
    rd.width = m_options.headless ? kHeadlessWidth : kWindowWidth;
    rd.height = m_options.headless ? kHeadlessHeight : kWindowHeight;
    if (m_options.width) {
        rd.width = m_options.width;
        rd.height = m_options.height;
    } else if (!m_options.headless) {
        // The first window fits the display (a 1366x768 screen cannot hold 975 pixels).
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) AppOptions::FitWindow(usable.w, usable.h, rd.width, rd.height);
    }
    if (const char* choice = std::getenv("TAMBLO_RENDERER"); choice && *choice) {
        if (auto parsed = ParseWindowRenderer(choice)) rd.renderer = *parsed;
        else Log::Warning(std::string("TAMBLO_RENDERER: \"") + choice + "\" is not auto, own or sdl; using auto");
    }
    m_devices->render = RenderDevice::Create(rd);
    if (!m_devices->render) {
        error = "no drawing device could be opened";
        return false;
    }

    auto screen = m_devices->render->ScreenSize();
    Screen::Set(screen.w, screen.h);
    m_devices->scene = std::make_unique<SceneRenderer>(*m_devices->render);
    AudioSystem::Open(m_options.headless);
    Input::Reset();

    m_world = std::make_unique<World>();
    m_devices->events = std::make_unique<EventSystem>(*m_world);
    m_devices->events->Install();
    auto& registry = ComponentRegistry::Instance();
    RegisterEngineComponents(registry);
    if (m_hooks.registerComponents) m_hooks.registerComponents(registry);
    if (m_hooks.beforeSceneLoad) m_hooks.beforeSceneLoad();

    if (!m_options.scriptFile.empty()) {
        std::string why;
        m_script = ScriptRunner::Load(m_options.scriptFile, why);
        if (!m_script) {
            error = why;
            m_exitCode = 1;
            return false;
        }
    }

    if (!SceneManager::LoadScene(*m_world, first)) {
        error = "the scene \"" + first + "\" could not be loaded";
        return false;
    }
    // Workers rasterise the first screen while its first frame steps.
    if (!m_options.headless || m_options.renderEveryFrame) m_devices->scene->Prefetch(*m_world);
    return true;
}

void Application::PollEvents() {
    Input::BeginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (m_devices->render) m_devices->render->ToLogical(e);
        Input::HandleEvent(e);
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Space is a tap at the centre of the screen, for playing from the keyboard.
            if (e.key.keysym.sym == SDLK_SPACE && !e.key.repeat)
                Input::InjectTouchCanvas(0, e.type == SDL_KEYDOWN ? TouchPhase::Began : TouchPhase::Ended, {0, 0});
            break;
        case SDL_QUIT: Quit(); break;
        case SDL_APP_WILLENTERBACKGROUND: Pause(); break;
        case SDL_APP_DIDENTERFOREGROUND: Resume(); break;
        case SDL_WINDOWEVENT:
            // Uncovered, resized, shown again: what is on screen may be gone.
            if (m_devices->scene) m_devices->scene->Invalidate();
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Pause();
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED) Resume();
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (m_devices->scene) m_devices->scene->Invalidate();
            break;
        default: break;
        }
    }
}

void Application::Frame() {
    PollEvents();
    if (m_script && !m_quit) {
        switch (m_script->Tick(*this)) {
        case ScriptRunner::Status::Running: break;
        case ScriptRunner::Status::Quit: Quit(); break;
        case ScriptRunner::Status::Kill:
            std::fflush(nullptr);
            std::_Exit(0);
        case ScriptRunner::Status::Failed:
            std::cerr << m_script->Error() << "\n";
            m_exitCode = 1;
            Quit();
            break;
        }
        if (m_quit) return;
    }
    // Paused (minimised, in the background, or the script's pause): no frame
    // is stepped, so game time and app time stand still. Scripted input
    // waits for the first frame after the resume.
    if (m_paused) return;
    std::vector<std::function<void()>> input;
    input.swap(m_pendingInput);
    for (auto& apply : input) apply();
    Web::Poll();
    Device::ReportOpenFailures();
    SceneManager::Update(*m_world);
    float dt = m_options.frameTime;
    m_world->Step(dt);
    AudioSystem::Update(m_world->clock.unscaledDeltaTime);
    // A window keeps showing a frame that did not change; headless frames
    // are drawn only when a picture is asked for. A frame shown (or drawn
    // for timing) is not stalled by a sprite; a picture kept is exact.
    m_devices->scene->SetNoStall(true);
    if (!m_options.headless) m_devices->scene->DrawIfChanged(*m_world);
    else if (m_options.renderEveryFrame) Draw();
    m_devices->scene->SetNoStall(false);
    HeapPolicy::TrimIfAsked();
}

void Application::Draw() { m_devices->scene->Draw(*m_world); }

bool Application::Screenshot(const std::string& png) {
    // Draws afresh, because a headless run may not have drawn any frame yet.
    Draw();
    return m_devices->render->SavePng(png);
}

int Application::Run() {
    FramePacer pacer;
    while (!m_quit) {
        if (s_termAsked) {
            Log::Info("SIGTERM: ending");
            Quit();
            break;
        }
        Frame();
        s_running = 1;
        if (m_options.frames && m_world->clock.frameCount >= *m_options.frames) Quit();
        if (!m_options.headless || m_options.realtime) pacer.Wait(Device::TargetFrameRate());
    }
    Finish();
    return m_exitCode;
}

// Runs after Quit(), which pauses first, so the dump written here reports "paused" as true. A
// failed picture sets the exit status but does not stop the dump from being written.
void Application::Finish() {
    if (!m_options.screenshot.empty() && !Screenshot(m_options.screenshot)) m_exitCode = 1;
    if (!m_options.dumpState.empty()) {
        std::ofstream out(m_options.dumpState);
        out << DumpState().dump(2) << "\n";
        // A stream that could not be opened stays failed through the write, so this test after it
        // catches that case as well.
        if (!out) {
            Log::Error("could not write " + m_options.dumpState);
            m_exitCode = 1;
        }
    }
}

// A repeated call does nothing, so minimising a window that is already in the background neither
// calls the hook again nor replaces the list of held channels.
void Application::Pause() {
    if (m_paused) return;
    m_paused = true;
    // The sound holds too; only what this pause held is let go on again.
    m_heldChannels.clear();
    if (auto audio = AudioSystem::Device())
        for (int c = 0; c < audio->ChannelCount(); ++c)
            if (audio->IsPlaying(c)) {
                // Only channels playing at this moment are held and remembered. One that was
                // already silent is left out, so Resume() does not start it.
                audio->Pause(c);
                m_heldChannels.push_back(c);
            }
    if (m_hooks.onPause) m_hooks.onPause(true);
    // Saving comes after the hook, so preferences the game changes in its pause handling are
    // written too. The pointer is null if the pause comes before Boot() has opened them.
    if (m_prefs) m_prefs->Save();
}

void Application::Resume() {
    if (!m_paused) return;
    m_paused = false;
    if (auto audio = AudioSystem::Device())
        for (int c : m_heldChannels)
            if (c < audio->ChannelCount()) audio->Resume(c);
    m_heldChannels.clear();
    if (m_hooks.onPause) m_hooks.onPause(false);
}

void Application::Quit() {
    if (m_quit) return;
    // If the game is already paused this returns at once, as that pause has already called the
    // hook and saved. The flag is set afterwards, so the pause hook still sees QuitRequested() as
    // false.
    Pause();
    m_quit = true;
}

nlohmann::json Application::DumpState() {
    nlohmann::json dump = StateDump::Frame(*m_world);
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& k : m_prefs->Keys()) prefs[k] = m_prefs->GetString(k);
    dump["prefs"] = prefs;
    dump["paused"] = m_paused;
    // The game's hook gets the dump with the engine's parts already in it and may add to or
    // replace them. MakePrintable runs last so that it covers the hook's additions as well.
    if (m_hooks.dumpState) m_hooks.dumpState(dump);
    StateDump::MakePrintable(dump);
    return dump;
}

// Scripted input joins the next frame's input, after that frame has aged the
// previous one, so a press is seen as a press whenever it was asked for.
void Application::ScriptTouch(int finger, Touch phase, Vec2 canvasPos) {
    TouchPhase p = phase == Touch::Down ? TouchPhase::Began : phase == Touch::Move ? TouchPhase::Moved : TouchPhase::Ended;
    // The values are captured by copy because the call runs in a later Frame(), when the arguments
    // are gone. The same holds for the key name and the text below.
    m_pendingInput.push_back([=] { Input::InjectTouchCanvas(finger, p, canvasPos); });
}
void Application::ScriptBack() { m_pendingInput.push_back([] { Input::InjectBack(); }); }
void Application::ScriptKey(const std::string& name) {
    m_pendingInput.push_back([name] { Input::InjectKey(name); });
}
void Application::ScriptText(const std::string& text) {
    m_pendingInput.push_back([text] { Input::InjectText(text); });
}

// The checks run from missing to inactive to no button to not interactable, so the script gets the
// first reason that applies. The result is non-null only if all of them pass.
Button* Application::FindButton(const std::string& pathOrName, std::string& error) {
    GameObject* o = m_world->Find(pathOrName);
    // Runs only for names without a slash. The first match in root order wins, and a root's own
    // name is tried before the objects beneath it.
    if (!o && pathOrName.find('/') == std::string::npos) {
        // A bare name may also be an inactive object: say so rather than "absent".
        for (GameObject* r : m_world->Roots())
            if (!o) o = r->name == pathOrName ? r : r->FindDeep(pathOrName);
    }
    if (!o) {
        error = "no such object";
        return nullptr;
    }
    if (!o->activeInHierarchy()) {
        error = "the object is inactive";
        return nullptr;
    }
    auto* b = o->GetComponent<Button>();
    if (!b) {
        error = "the object has no button";
        return nullptr;
    }
    if (!b->IsInteractable()) {
        error = "the button is not interactable";
        return nullptr;
    }
    return b;
}

// Only works out where to touch; nothing is pressed. The caller sends the point back through
// ScriptTouch, so a scripted tap takes the same input path as a real one.
bool Application::ScriptAim(const std::string& pathOrName, Vec2& canvasPoint, std::string& error) {
    Button* b = FindButton(pathOrName, error);
    if (!b) return false;
    if (!m_devices->events) {
        error = "no event system";
        return false;
    }
    return m_devices->events->AimAt(*b->gameObject(), canvasPoint, error);
}

int Application::Main(int argc, char** argv, GameHooks hooks) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = AppOptions::Parse(args, error);
    if (!options) {
        std::cerr << "tamblo: " << error << "\n" << AppOptions::Usage();
        return 2;
    }
    if (options->help) {
        std::cout << AppOptions::Usage();
        return 0;
    }
    if (!options->dumpTables.empty()) {
        if (!hooks.dumpTables) {
            std::cerr << "tamblo: no tables to dump\n";
            return 1;
        }
        std::ofstream out(options->dumpTables);
        out << hooks.dumpTables().dump(2) << "\n";
        return out ? 0 : 1;
    }
    Application app(std::move(*options), std::move(hooks));
    s_ownsProcess = true;
    if (!app.Boot(error)) {
        std::cerr << "tamblo: " << error << "\n";
        return app.m_exitCode ? app.m_exitCode : 1;
    }
    return app.Run();
}

} // namespace eng
