/*
 * Brings the desktop game up, steps it and takes it down again, all through Run. Start does the
 * set-up in order and stops at the first step that fails; Loop then steps frames, or serves
 * commands when a channel and a driver exist; Shutdown follows either outcome. The engine parts
 * are reached through static calls, so they depend on the order kept here, above all the
 * preference store, whose address goes to the consent prompt and the driver. _startFailed carries
 * a failed first scene past Loop to the exit code.
 */
#include "app/Launcher.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "app/ConsentPopupPrompt.h"
#include "app/StartErrorScreen.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioMixer.h"
#include "engine/automation/AutomationDriver.h"
#include "engine/automation/AutomationServer.h"
#include "engine/automation/AutomationStream.h"
#include "engine/backend/Backend.h"
#include "engine/backend/Screen.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/ScreenSleep.h"
#include "engine/platform/Settings.h"
#include "engine/platform/StopSignals.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/SceneManager.h"
#include "game/GameVersion.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/TermsOfUse.h"

namespace fs = std::filesystem;

namespace hog {

namespace {

// Used by both Loop and the driver, so commands and plain fixed steps share one default.
constexpr float DEFAULT_FRAME_SECONDS = 1.0f / 60.0f;
// Headless automation waits this long for a command before looking for a quit request.
constexpr int COMMAND_WAIT_MS = 100;

// The link to the running binary is right however the program was started, while a bare "hog"
// found through PATH would resolve against the working folder. The given path is used only when
// the link cannot be read. A binary at /opt/hog/build/hog gives /opt/hog/build.
std::string ProgramFolder(const std::string& executablePath) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) self = fs::absolute(executablePath, ec);
    return self.parent_path().string();
}

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

}  // namespace

Launcher::Launcher(LaunchOptions options, std::string executablePath)
    : _options(std::move(options)), _programFolder(ProgramFolder(executablePath)) {}

// Covers a Launcher destroyed before Run has finished, as by an exception. After a finished Run,
// _started is false and this does nothing.
Launcher::~Launcher() { Shutdown(); }

// The first folder holding settings.json wins, so the order matters: for a program in
// /opt/hog/build, /opt/hog/assets is tried before /opt/hog/build/assets, and the working folder
// comes last. weakly_canonical takes the ".." out of the result.
std::string Launcher::FindAssetsFolder(const std::string& programFolder) {
    const fs::path program(programFolder);
    const fs::path candidates[] = {program / ".." / "assets", program / "assets",
                                   program / ".." / "share" / "hog" / "assets", fs::current_path() / "assets"};
    for (const fs::path& candidate : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(candidate / "settings.json", ec)) return fs::weakly_canonical(candidate, ec).string();
    }
    return {};
}

std::string Launcher::FindGeneratedResources(const std::string& programFolder) {
    const fs::path program(programFolder);
    const fs::path candidates[] = {program / "generated" / "resources",
                                   program / ".." / "share" / "hog" / "generated" / "resources"};
    for (const fs::path& candidate : candidates) {
        std::error_code ec;
        if (IsFolder(candidate)) return fs::weakly_canonical(candidate, ec).string();
    }
    return {};
}

int Launcher::Run() {
    if (!Start()) {
        // Start may have stopped at an early step, so Shutdown also calls the stop of parts that
        // were never started; those calls have to put up with that.
        Shutdown();
        return 1;
    }
    Loop();
    const std::string screenshot = _options.screenshot;
    Shutdown();
    if (_startFailed) return 1;
    if (!screenshot.empty()) {
        std::error_code ec;
        // The file decides the exit code. A run that quits before its last frame has not asked for
        // the picture, and with no file there it ends with 1.
        if (!fs::is_regular_file(screenshot, ec)) {
            stage::Log::Write("APP", "the screenshot was not written: " + screenshot);
            return 1;
        }
    }
    return 0;
}

bool Launcher::Start() {
    // Set before the first step that can fail; otherwise Shutdown would return at once and leave a
    // half-finished start in place.
    _started = true;
    _assets = _options.assetsFolder.empty() ? FindAssetsFolder(_programFolder) : _options.assetsFolder;
    if (_assets.empty() || !IsFolder(_assets)) {
        stage::Log::Write("APP", _assets.empty() ? "cannot find the assets folder; name it with --assets"
                                                 : "no assets folder at " + _assets);
        return false;
    }

    // Settings first: everything after may read them. The file may confirm the identifier the
    // save's keys start with, never change it.
    stage::Settings::BuildIn("applicationIdentifier", ApplicationIdentifier());
    stage::Settings::LoadFile(_options.settingsFile.empty() ? _assets + "/settings.json" : _options.settingsFile);
    if (const std::string conflict = stage::Settings::BuiltInConflict(); !conflict.empty()) {
        stage::Log::Write("APP", "not starting: " + conflict +
                                     "; the save would be read under other keys. Fix or remove that setting");
        return false;
    }
    if (!_options.contentServer.empty()) {
        stage::Settings::OverrideString("contentBaseAddress", _options.contentServer);
        // Reading the setting back shows whether the address was taken. A refusal is logged and
        // the start goes on.
        if (stage::Settings::GetString("contentBaseAddress").empty()) {
            stage::Log::Write("APP", "the content server address was refused: " + _options.contentServer);
        }
    }

    // The desktop store's listings and its development signing key sit beside the assets.
    for (const auto& [name, path] : {std::pair{"desktopStoreListings", fs::path(_assets) / "store" / "listings.json"},
                                     std::pair{"desktopStoreKeyFile", fs::path(_assets) / ".." / "tools" / "receipts" /
                                                                          "test_store_key.hex"}}) {
        // A path that is already set, for instance by the settings file, is kept.
        if (!stage::Settings::Has(name)) stage::Settings::OverrideString(name, path.string());
    }

    stage::Runtime::Start({_options.dataFolder, _options.headless, true});

    std::vector<fs::path> roots{fs::path(_assets) / "resources"};
    if (const std::string generated = FindGeneratedResources(_programFolder); !generated.empty()) {
        roots.emplace_back(generated);
    } else {
        stage::Log::Write("APP", "no generated resources next to the program; pictures and sounds will be missing");
    }
    stage::Resources::SetRoots(std::move(roots));
    stage::SceneManager::SetScenesFolder(fs::path(_assets) / "scenes");
    // The test is for a given seed, not for its value, so --seed 0 counts too. It is applied
    // before the first scene loads.
    if (_options.seed) stage::Random::Seed(*_options.seed);

    // Before the output starts, so SDL leaves the signals to us.
    stage::StopSignals::Install();
    stage::BackendOptions output;
    output.kind = _options.headless ? stage::BackendOptions::Kind::HEADLESS : stage::BackendOptions::Kind::WINDOW;
    output.width = _options.width;
    output.height = _options.height;
    output.title = TITLE;
    // Asked before the output starts, so an unusable path ends the run at once instead of after
    // the last frame.
    if (!_options.screenshot.empty()) {
        if (const std::string problem = stage::Graphics::ScreenshotTargetProblem(_options.screenshot);
            !problem.empty()) {
            stage::Log::Write("APP", "screenshot refused: " + problem);
            return false;
        }
    }
    if (!stage::Backend::Start(output)) return false;
    // Pictures no finer than the screen shows: small screens decode and hold a quarter of the pixels.
    stage::SpriteLibrary::UseSet(stage::SpriteLibrary::SetForScreen(stage::Screen::Height()));
    stage::AppLifecycle::Install();
    stage::ScreenSleep::Apply();
    // Headless runs stay silent; sources still keep time without a device.
    if (!_options.headless && !stage::AudioMixer::OpenDevice()) stage::Log::Write("APP", "playing without sound");

    // The game's one store, opened before anything reads it; automation reads the same one.
    GamePreferences::Open(stage::DataFolder::Path() + "/" + GamePreferences::FILE_NAME);
    // The consent step of the first scene asks the pop-up, which keeps its answer in that store.
    stage::ConsentPopup::Options consent;
    // The prompt is given the store's address, so it must not be used once the store is closed:
    // Shutdown takes the prompt away first.
    consent.preferences = &GamePreferences::Store();
    TermsOfUse::SetConsentPrompt(std::make_shared<ConsentPopupPrompt>(consent));
    // The driver starts before the first scene so "log" shows how the scene loaded.
    if (!StartAutomation()) return false;
    return LoadFirstScene();
}

// False ends the run at once, true lets Loop run. A scene named with --scene only logs its
// failure; the default scene, in a window, puts up the error screen and still returns true, with
// _startFailed set.
bool Launcher::LoadFirstScene() {
    const std::string name = _options.scene.empty() ? FIRST_SCENE : _options.scene;
    std::error_code ec;
    const bool exists =
        fs::is_regular_file(stage::SceneManager::ScenesFolder() / (name + stage::SceneManager::FILE_SUFFIX), ec);
    if (exists && stage::SceneManager::LoadScene(name)) return true;
    if (!_options.scene.empty()) {
        stage::Log::Write("APP", exists ? "the scene " + name + " cannot be loaded (see CONTENT)" : "no scene " + name);
        return false;
    }
    // Nothing to play: a headless run ends with the reason; a window tells the player until they
    // close it, and the run still ends as failed.
    stage::Log::Write("APP", (exists ? "the first scene " + name + " cannot be loaded (see CONTENT)"
                                     : "no first scene " + name) +
                                 "; the game cannot start");
    if (_options.headless) return false;
    StartErrorScreen::Show(stage::Platform::SystemLanguage());
    _startFailed = true;
    return true;
}

// On success either both _channel and _driver are set or neither is. Loop relies on this: it tests
// only _driver before it uses _channel.
bool Launcher::StartAutomation() {
    if (!_options.HasAutomation()) return true;
    if (!_options.automation.empty()) {
        _channel = stage::AutomationStream::Open(_options.automation);
        if (!_channel) return false;
    } else {
        // The token goes to whoever started the game, never into the log or its file.
        const bool fresh = _options.automationToken.empty();
        const std::string token = fresh ? stage::AutomationServer::NewToken() : _options.automationToken;
        auto server = std::make_unique<stage::AutomationServer>(token);
        if (!server->Listen(_options.automationPort)) return false;
        // With port 0 the number is known only after Listen, so it is asked of the server, not
        // taken from the option.
        stage::Log::Write("AUTOMATION", "listening on 127.0.0.1:" + std::to_string(server->Port()) +
                                            (fresh ? " (token on standard output)" : ""));
        if (fresh) {
            std::printf("automation port %d token %s\n", server->Port(), token.c_str());
            // Standard output into a pipe is buffered; without the flush a script that started the
            // game could keep waiting for this line.
            std::fflush(stdout);
        }
        _channel = std::move(server);
    }
    stage::AutomationDriver::Options driver;
    driver.frameSeconds = _options.frameSeconds.value_or(DEFAULT_FRAME_SECONDS);
    driver.preferences = &GamePreferences::Store();
    _driver = std::make_unique<stage::AutomationDriver>(driver);
    return true;
}

void Launcher::Loop() {
    // Headless or with --frame-time, each step has the same length whatever the real time; only a
    // window without that option measures the clock.
    const bool fixedStep = _options.headless || _options.frameSeconds.has_value();
    const float step = _options.frameSeconds.value_or(DEFAULT_FRAME_SECONDS);
    Uint64 last = SDL_GetPerformanceCounter();
    long frame = 0;
    auto quitting = [&] {
        return stage::Backend::QuitRequested() || (_driver && _driver->QuitRequested()) || stage::StopSignals::Received();
    };
    while (!quitting()) {
        if (_driver) {
            if (_options.headless) {
                // Time moves only through the commands.
                if (!_driver->ServeOne(*_channel, COMMAND_WAIT_MS)) {
                    // Reached only when no command was served, so waiting commands run before a
                    // finished channel ends the loop. SDL_QuitRequested pumps SDL's events itself
                    // before it looks for a quit among them.
                    if (_channel->IsFinished() || SDL_QuitRequested()) break;
                }
                continue;
            }
            // A window keeps drawing between commands; each command runs at the fixed step.
            bool served = false;
            while (!quitting() && _driver->ServeOne(*_channel, 0)) served = true;
            if (quitting()) break;
            // Drops the time spent in commands: after three seconds of them, a measured frame
            // would otherwise get a dt of about 3.
            if (served) last = SDL_GetPerformanceCounter();
        }
        // With --frames 10 this holds when frame is 9, just before the tenth step, so the request
        // is in place when that step runs.
        if (frame + 1 == _options.frames && !_options.screenshot.empty()) {
            stage::Backend::RequestScreenshot(_options.screenshot);
        }
        float dt = step;
        if (!fixedStep) {
            const Uint64 now = SDL_GetPerformanceCounter();
            // Ticks divided by ticks per second, in double until the end: 16,000,000 ticks at
            // 1,000,000,000 a second give 0.016.
            dt = float(double(now - last) / double(SDL_GetPerformanceFrequency()));
            last = now;
        }
        stage::FrameLoop::Step(dt);
        ++frame;
        if (_options.frames > 0 && frame >= _options.frames) break;
    }
}

void Launcher::Shutdown() {
    if (!_started) return;
    _started = false;
    // Logged while the signal handling and the runtime are still up; both are taken down further
    // below.
    if (stage::StopSignals::Received()) {
        stage::Log::Write("APP", "signal " + std::to_string(stage::StopSignals::Signal()) + " received; quitting");
    }
    stage::AppLifecycle::Quit();
    stage::World::Clear();
    TermsOfUse::SetConsentPrompt(nullptr);
    stage::AppLifecycle::Uninstall();
    // The driver was given the store's address, so it goes before the store is closed.
    _driver.reset();
    _channel.reset();
    GamePreferences::Close();
    stage::Resources::ReleaseAll();
    stage::AudioMixer::CloseDevice();
    stage::Backend::Stop();
    stage::Runtime::Stop();
    stage::StopSignals::Uninstall();
    SDL_Quit();
}

}  // namespace hog
