/*
 * Brings up SDL video, one window and one renderer, and takes them down again. Open builds them in
 * that order and, if the window or renderer fails, calls Close, which undoes only what the fields
 * show was made. While open, PumpEvents passes both to SdlEventPump and Present shows the drawn
 * frame. Graphics borrows the renderer from the end of Open until Close detaches it.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>

#include "engine/backend/sdl/SdlEventPump.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"

namespace stage {

SdlBackend::~SdlBackend() { Close(); }

bool SdlBackend::Open(const BackendOptions& options) {
    // A video driver forced for headless runs must not stick to the window.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Touches are handled as touches; no mouse copies of them and no touch copies of the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Write("BACKEND", std::string("cannot start video: ") + SDL_GetError());
        return false;
    }
    // Set only after the start succeeds, so that Close pairs it with exactly one
    // SDL_QuitSubSystem.
    _videoStarted = true;
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!_window) {
        Log::Write("BACKEND", std::string("cannot open the window: ") + SDL_GetError());
        Close();
        return false;
    }
    if (!options.softwareRenderer) {
        const Uint32 rflags = Uint32(SDL_RENDERER_ACCELERATED) | (options.vsync ? Uint32(SDL_RENDERER_PRESENTVSYNC) : 0u);
        _renderer = SDL_CreateRenderer(_window, -1, rflags);
        if (!_renderer) Log::Write("BACKEND", std::string("no hardware renderer, drawing in software: ") + SDL_GetError());
    }
    // Serves two cases: software drawing was asked for, or the hardware attempt above failed.
    if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) {
        Log::Write("BACKEND", std::string("cannot open a renderer: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SdlEventPump::UpdateScreenSize(_window, _renderer);
    Graphics::Attach(_renderer);
    return true;
}

// Also works on a half-opened backend and when called twice, since each part is tested, released
// and cleared. Graphics must let go of the renderer before it is destroyed, and the renderer goes
// before its window.
void SdlBackend::Close() {
    if (_renderer) {
        Graphics::Detach();
        SDL_DestroyRenderer(_renderer);
        _renderer = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        _videoStarted = false;
    }
}

void SdlBackend::PumpEvents() { SdlEventPump::Pump(_window, _renderer); }

void SdlBackend::Present() {
    if (_renderer) SDL_RenderPresent(_renderer);
}

}  // namespace stage
