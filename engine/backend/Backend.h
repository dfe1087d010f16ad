#pragma once
#include <functional>
#include <string>

#include "engine/backend/BackendOptions.h"

namespace stage {

// Opens the game's output (a window, or an offscreen picture for tests and automation) and plugs
// it into the frame loop: events are read in the platform-events phase, the frame is drawn in
// the render phase and then shown, and the input phase dispatches pointer events.
class Backend {
public:
    // False (with a diagnostic) when the output cannot be opened; a running backend is stopped
    // first.
    static bool Start(const BackendOptions& options);
    static void Stop();
    static bool IsRunning();
    static BackendOptions::Kind GetKind();

    // Told of focus, minimise, background and quit as they happen.
    using LifecycleListener = std::function<void(LifecycleEvent)>;
    static void SetLifecycleListener(LifecycleListener listener);
    // Called by the devices.
    static void NotifyLifecycle(LifecycleEvent event);
    // The player closed the window (or the system asked the game to end).
    static bool QuitRequested();

    // Saves this frame as a PNG once it is drawn, before it is shown.
    static void RequestScreenshot(std::string path);
};

}  // namespace stage
