/*
 * Brings the engine's services up and down around one run and hooks their per-frame work into the
 * frame loop. The web client is created on first need, by Start or Web, and lives until Stop.
 */
#include "engine/platform/Runtime.h"

#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/net/WebClient.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Platform.h"

namespace stage {

namespace {

struct RuntimeState {
    bool started = false;
    int hookId = 0;
    std::unique_ptr<WebClient> web;
};

RuntimeState& R() {
    static RuntimeState* state = new RuntimeState;
    return *state;
}

}  // namespace

void Runtime::Start(const Options& options) {
    RuntimeState& r = R();
    // A second Start first removes the old hook, which would otherwise run the work twice a frame.
    if (r.started) Stop();
    // Must come before the log file is set, since DataFolder::Path uses the override.
    DataFolder::SetOverride(options.dataFolder);
    Platform::SetHeadless(options.headless);
    if (options.logToFile) Log::SetFile(DataFolder::Path() + "/hog.log");
    if (!r.web) r.web = std::make_unique<WebClient>();
    r.hookId = FrameLoop::AddHook(FramePhase::PLATFORM_EVENTS, [] {
        MainThreadQueue::Main().Drain();
        // Looked up each frame rather than captured, because Stop destroys the client.
        Runtime::Web().Poll();
    });
    r.started = true;
}

void Runtime::Stop() {
    RuntimeState& r = R();
    if (r.hookId) FrameLoop::RemoveHook(r.hookId);
    r.hookId = 0;
    r.web.reset();
    Log::SetFile("");
    r.started = false;
}

bool Runtime::IsStarted() { return R().started; }

WebClient& Runtime::Web() {
    RuntimeState& r = R();
    if (!r.web) r.web = std::make_unique<WebClient>();
    return *r.web;
}

}  // namespace stage
