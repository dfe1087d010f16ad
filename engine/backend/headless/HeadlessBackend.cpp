/*
 * Runs the output without a window: an SDL software renderer draws into a memory surface. Open
 * builds up video driver, surface and renderer, then publishes the size to Screen and the renderer
 * to Graphics; Close takes them down in reverse.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include <SDL.h>

#include "engine/backend/Screen.h"
#include "engine/backend/sdl/SdlEventPump.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"

namespace stage {

HeadlessBackend::~HeadlessBackend() { Close(); }

bool HeadlessBackend::Open(const BackendOptions& options) {
    // Both sides must be from 1 to 8192 pixels.
    if (options.width <= 0 || options.height <= 0 || options.width > 8192 || options.height > 8192) {
        Log::Write("BACKEND", "offscreen size out of range");
        return false;
    }
    // Has to be set before the video subsystem starts, as the driver is chosen there; the override
    // priority also beats an environment variable.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Write("BACKEND", std::string("cannot start the offscreen video driver: ") + SDL_GetError());
        return false;
    }
    _videoStarted = true;
    _surface = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGB888);
    if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
    // One check covers both failures, because the renderer stays null when the surface could not
    // be made. The error is logged before Close makes further SDL calls.
    if (!_renderer) {
        Log::Write("BACKEND", std::string("cannot open the offscreen renderer: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    Screen::SetSize(options.width, options.height);
    Graphics::Attach(_renderer);
    return true;
}

// Graphics lets go of the renderer before it is destroyed, and the renderer goes before the
// surface it draws into. Each part is tested and reset, so this copes with a half-finished Open
// and with the second call from the destructor.
void HeadlessBackend::Close() {
    if (_renderer) {
        Graphics::Detach();
        SDL_DestroyRenderer(_renderer);
        _renderer = nullptr;
    }
    if (_surface) {
        SDL_FreeSurface(_surface);
        _surface = nullptr;
    }
    if (_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        _videoStarted = false;
    }
}

void HeadlessBackend::PumpEvents() { SdlEventPump::Pump(nullptr, nullptr); }

void HeadlessBackend::Present() {
    if (_renderer) SDL_RenderPresent(_renderer);
}

}  // namespace stage
