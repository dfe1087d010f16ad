#pragma once
#include <memory>
#include <string>

#include "app/LaunchOptions.h"

namespace stage {
class AutomationChannel;
class AutomationDriver;
}  // namespace stage

namespace hog {

// Starts the desktop game in its fixed order (settings; data folder and log; resource roots
// and scenes; the window or the headless output; sound; the first scene), runs the frame loop
// until the player or a script quits, and shuts everything down again. With automation the
// commands drive the frames: headless runs move time only through them.
class Launcher {
public:
    // The scene holding the consent step, where every run of the game begins.
    static constexpr const char* FIRST_SCENE = "Consent";
    static constexpr const char* TITLE = "Hidden Cases";

    Launcher(LaunchOptions options, std::string executablePath);
    ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // The process exit code: 0 after a normal quit, 1 when the game could not start (its first
    // scene missing or broken: headless runs stop at once, a window says so until closed) or a
    // requested screenshot was not written.
    int Run();

    // The assets folder next to the program: the source tree's (the build folder sits in it),
    // an install's (<prefix>/share/hog/assets), or the working folder's; empty when none holds
    // settings.json.
    static std::string FindAssetsFolder(const std::string& programFolder);
    // The pipeline's generated resources for a program in this folder; empty when absent.
    static std::string FindGeneratedResources(const std::string& programFolder);

private:
    bool Start();
    bool LoadFirstScene();
    bool StartAutomation();
    void Loop();
    void Shutdown();

    LaunchOptions _options;
    std::string _programFolder;
    std::string _assets;
    std::unique_ptr<stage::AutomationChannel> _channel;
    std::unique_ptr<stage::AutomationDriver> _driver;
    bool _started = false;
    bool _startFailed = false;  // the window shows why the game could not start
};

}  // namespace hog
