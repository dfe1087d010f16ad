#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hog {

// The desktop launcher's own command-line options (the game itself reads none). Parse checks
// every value and every combination, so a mistyped command line stops with a message instead of
// half-starting the game.
struct LaunchOptions {
    static constexpr float MIN_FRAME_SECONDS = 0.001f;
    static constexpr float MAX_FRAME_SECONDS = 1.0f;

    std::string assetsFolder;      // empty: found next to the program
    bool headless = false;
    std::string dataFolder;        // empty: the default data folder
    std::string settingsFile;      // empty: <assets>/settings.json
    std::optional<uint32_t> seed;
    std::optional<float> frameSeconds;  // fixed frame time; headless runs default to 1/60 s
    int width = 1280;
    int height = 720;
    long frames = -1;              // run this many frames, then quit; -1: until quit
    std::string screenshot;        // saved after the last of `frames`
    std::string automation;        // a script file, or "-" for standard input
    int automationPort = -1;       // -1: no server
    std::string automationToken;   // empty: a fresh one, printed on standard output
    std::string contentServer;     // replaces the "contentBaseAddress" setting
    std::string scene;             // empty: the game's first scene
    bool help = false;
    bool version = false;

    bool HasAutomation() const { return !automation.empty() || automationPort >= 0; }

    // Nothing (and `error` says why) when an option is unknown, lacks its value, has a bad value
    // or does not go with another one.
    static std::optional<LaunchOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

}  // namespace hog
