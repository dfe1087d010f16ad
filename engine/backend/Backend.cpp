/*
 * Owns the running output device and ties it to the frame loop. Start opens a window or headless
 * device and registers two hooks, one pumping events and one that renders, saves requested
 * screenshots and presents, in that order. Stop undoes this by removing the hooks before closing
 * the device. All functions work on one shared state reached through S().
 */
#include "engine/backend/Backend.h"

#include "engine/text/TextMesh.h"

#include <memory>
#include <vector>

#include "engine/backend/BackendDevice.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"

namespace stage {

namespace {

struct BackendState {
    std::unique_ptr<BackendDevice> device;
    BackendOptions options;
    Backend::LifecycleListener listener;
    std::vector<int> hooks;
    std::vector<std::string> screenshots;
    bool quitRequested = false;
};

// Created on first use and not deleted, so it remains usable by code that runs during static
// destruction at exit.
BackendState& S() {
    static auto* state = new BackendState;
    return *state;
}

}  // namespace

bool Backend::Start(const BackendOptions& options) {
    Stop();
    BackendState& s = S();
    std::unique_ptr<BackendDevice> device;
    if (options.kind == BackendOptions::Kind::WINDOW) {
        device = std::make_unique<SdlBackend>();
    } else {
        device = std::make_unique<HeadlessBackend>();
    }
    // The device is still local here, so a failed open destroys it and leaves no hooks and no
    // running backend.
    if (!device->Open(options)) {
        Log::Write("BACKEND", "cannot open the output");
        return false;
    }
    s.device = std::move(device);
    s.options = options;
    s.quitRequested = false;
    s.hooks.push_back(FrameLoop::AddHook(FramePhase::PLATFORM_EVENTS, [] {
        if (S().device) S().device->PumpEvents();
    }));
    s.hooks.push_back(FrameLoop::AddHook(FramePhase::RENDER, [] {
        BackendState& st = S();
        if (!st.device) return;
        Graphics::RenderFrame();
        // The list is taken out before saving, so a request made while these are written waits for
        // the next frame instead of changing the list being walked.
        const std::vector<std::string> shots = std::move(st.screenshots);
        st.screenshots.clear();
        for (const std::string& path : shots) Graphics::SaveScreenshot(path);
        st.device->Present();
    }));
    Input::Install();
    return true;
}

// Does nothing harmful when no backend runs, which is why Start can call it first. Options and the
// quit flag are kept, so GetKind and QuitRequested still report the last run.
void Backend::Stop() {
    BackendState& s = S();
    for (int id : s.hooks) FrameLoop::RemoveHook(id);
    s.hooks.clear();
    s.screenshots.clear();
    if (s.device) {
        // Glyph pictures belong to the renderer that is about to go.
        if (SDL_Renderer* renderer = Graphics::GetRenderer()) ReleaseGlyphCache(renderer);
        s.device->Close();
        s.device.reset();
    }
}

bool Backend::IsRunning() { return S().device != nullptr; }

BackendOptions::Kind Backend::GetKind() { return S().options.kind; }

void Backend::SetLifecycleListener(LifecycleListener listener) { S().listener = std::move(listener); }

void Backend::NotifyLifecycle(LifecycleEvent event) {
    // Set before the listener is called, so the listener already sees QuitRequested as true; the
    // next successful Start clears it.
    if (event == LifecycleEvent::QUIT) S().quitRequested = true;
    // Copied: the listener may replace itself.
    const Backend::LifecycleListener listener = S().listener;
    if (listener) listener(event);
}

bool Backend::QuitRequested() { return S().quitRequested; }

void Backend::RequestScreenshot(std::string path) { S().screenshots.push_back(std::move(path)); }

}  // namespace stage
