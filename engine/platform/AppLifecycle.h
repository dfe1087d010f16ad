#pragma once
#include "engine/backend/BackendOptions.h"

namespace stage {

// Turns the backend's lifecycle events into the game's pause, resume and quit notifications:
// going to the background (or minimising the window) pauses once, coming back resumes once, and
// the system's quit request sends OnApplicationQuit once. Sound is muted while paused. Focus
// changes alone do not pause: a desktop player may keep the game in sight beside another window.
// Notifications always run on the main thread; an event reported from another thread waits
// in the main-thread queue for the next frame.
class AppLifecycle {
public:
    // Listens to the backend from now on (call on the main thread).
    static void Install();
    static void Uninstall();

    // What the backend reports; public so a platform layer can report events it reads itself.
    static void HandleEvent(LifecycleEvent event);

    static bool IsPaused();
    // Sends OnApplicationQuit unless it was sent already (the launcher calls it on the way out).
    static void Quit();
    static bool QuitSent();

    // Forgets the pause and quit state and restores the sound (tests).
    static void Reset();

private:
    static void SetPaused(bool paused);
};

}  // namespace stage
