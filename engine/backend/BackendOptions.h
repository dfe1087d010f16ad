#pragma once
#include <string>

namespace stage {

// How Backend::Start opens the game's output.
struct BackendOptions {
    enum class Kind { WINDOW, HEADLESS };
    Kind kind = Kind::HEADLESS;
    // Window size in points, or the offscreen picture's size in pixels.
    int width = 1280;
    int height = 720;
    std::string title = "hog";
    bool resizable = true;
    bool vsync = true;
    // Skips the hardware renderer (the window then draws like the headless build).
    bool softwareRenderer = false;
};

// Application lifecycle moments the platform layer turns into pause and quit notifications.
enum class LifecycleEvent { FOCUS_LOST, FOCUS_GAINED, MINIMISED, RESTORED, ENTER_BACKGROUND, ENTER_FOREGROUND, QUIT };

}  // namespace stage
