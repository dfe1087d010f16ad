/*
 * Turns backend lifecycle events into state changes that are broadcast to the world once per
 * change. Events enter through HandleEvent, which moves them to the main thread before SetPaused
 * or Quit touches the shared state. Install must run first, since it records which thread is the
 * main one.
 */
#include "engine/platform/AppLifecycle.h"

#include <thread>

#include "engine/audio/AudioMixer.h"
#include "engine/backend/Backend.h"
#include "engine/core/World.h"
#include "engine/platform/MainThreadQueue.h"

namespace stage {

namespace {

struct LifecycleState {
    std::thread::id mainThread;
    bool paused = false;
    bool quitSent = false;
};

LifecycleState& L() {
    // Allocated and not freed, so the state stays usable while other statics are destroyed at
    // exit.
    static auto* state = new LifecycleState;
    return *state;
}

}  // namespace

void AppLifecycle::Install() {
    L().mainThread = std::this_thread::get_id();
    Backend::SetLifecycleListener([](LifecycleEvent event) { HandleEvent(event); });
}

void AppLifecycle::Uninstall() { Backend::SetLifecycleListener(nullptr); }

void AppLifecycle::HandleEvent(LifecycleEvent event) {
    // The posted copy comes back through this method and passes the check once the queue is
    // drained on the main thread.
    if (std::this_thread::get_id() != L().mainThread) {
        MainThreadQueue::Main().Post([event] { HandleEvent(event); });
        return;
    }
    switch (event) {
    case LifecycleEvent::ENTER_BACKGROUND:
    case LifecycleEvent::MINIMISED: SetPaused(true); break;
    case LifecycleEvent::ENTER_FOREGROUND:
    case LifecycleEvent::RESTORED: SetPaused(false); break;
    case LifecycleEvent::QUIT: Quit(); break;
    case LifecycleEvent::FOCUS_LOST:
    case LifecycleEvent::FOCUS_GAINED: break;
    }
}

void AppLifecycle::SetPaused(bool paused) {
    LifecycleState& l = L();
    if (l.paused == paused) return;
    l.paused = paused;
    AudioMixer::SetPaused(paused);
    World::BroadcastApplicationPause(paused);
}

bool AppLifecycle::IsPaused() { return L().paused; }

void AppLifecycle::Quit() {
    LifecycleState& l = L();
    if (l.quitSent) return;
    // Set before the broadcast, so a handler that calls Quit again returns at once.
    l.quitSent = true;
    World::BroadcastApplicationQuit();
}

bool AppLifecycle::QuitSent() { return L().quitSent; }

void AppLifecycle::Reset() {
    LifecycleState& l = L();
    if (l.paused) AudioMixer::SetPaused(false);
    l.paused = false;
    l.quitSent = false;
}

}  // namespace stage
