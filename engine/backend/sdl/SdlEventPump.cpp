/*
 * Turns queued SDL events into engine input, screen size changes and lifecycle notices. Pump
 * empties the queue in one call, converting mouse positions with a scale worked out from the
 * window and Screen, and finger positions from Screen alone. Both end as output pixels with y
 * growing upwards, while SDL's y grows downwards. Screen must hold the current size before a
 * position is converted, because both conversions depend on it.
 */
#include "engine/backend/sdl/SdlEventPump.h"

#include <SDL.h>

#include <cmath>

#include "engine/backend/Backend.h"
#include "engine/backend/Screen.h"
#include "engine/input/InputQueue.h"

namespace stage {

namespace {

// Window points to output pixels (they differ on high-DPI screens).
struct PixelScale {
    float x = 1;
    float y = 1;
};

// Divides Screen's pixel size by the window's size in points: 1600 pixels across an 800-point
// window give x = 2. Without a window, or with an empty one, the scale stays 1 and nothing is
// divided by zero.
PixelScale ScaleOf(SDL_Window* window) {
    PixelScale scale;
    if (!window) return scale;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    if (ww > 0 && wh > 0) {
        scale.x = float(Screen::Width()) / float(ww);
        scale.y = float(Screen::Height()) / float(wh);
    }
    return scale;
}

// Scales first, then flips y against the pixel height: with a scale of 2 and a Screen height of
// 1200, window point (10, 100) becomes (20, 1000).
Vec2 FromWindowPoint(int x, int y, PixelScale scale) {
    return {float(x) * scale.x, float(Screen::Height()) - float(y) * scale.y};
}

// Only touchscreen fingers are touches; trackpad fingers reach the game as the pinch gesture.
bool IsScreenTouch(SDL_TouchID device) { return SDL_GetTouchDeviceType(device) == SDL_TOUCH_DEVICE_DIRECT; }

// SDL reports fingers as fractions from the top-left corner, so no point scale is needed: (0.25,
// 0.25) on a 1600 by 1200 screen becomes (400, 900).
Vec2 FromFinger(float x, float y) {
    return {x * float(Screen::Width()), (1 - y) * float(Screen::Height())};
}

}  // namespace

// The window's pixel size is used when there is no renderer, its query fails or it reports an
// empty size. With neither window nor renderer, Screen keeps its size.
void SdlEventPump::UpdateScreenSize(SDL_Window* window, SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (renderer && SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
        Screen::SetSize(w, h);
    } else if (window) {
        SDL_GetWindowSizeInPixels(window, &w, &h);
        Screen::SetSize(w, h);
    }
}

void SdlEventPump::Pump(SDL_Window* window, SDL_Renderer* renderer) {
    SDL_Event e;
    PixelScale scale = ScaleOf(window);
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            Backend::NotifyLifecycle(LifecycleEvent::QUIT);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Backend::NotifyLifecycle(LifecycleEvent::ENTER_BACKGROUND);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Backend::NotifyLifecycle(LifecycleEvent::ENTER_FOREGROUND);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST: Backend::NotifyLifecycle(LifecycleEvent::FOCUS_LOST); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: Backend::NotifyLifecycle(LifecycleEvent::FOCUS_GAINED); break;
            case SDL_WINDOWEVENT_MINIMIZED: Backend::NotifyLifecycle(LifecycleEvent::MINIMISED); break;
            case SDL_WINDOWEVENT_RESTORED: Backend::NotifyLifecycle(LifecycleEvent::RESTORED); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // The order matters: ScaleOf reads the Screen size stored by this call. Mouse
                // events later in the same queue then use the new scale.
                UpdateScreenSize(window, renderer);
                scale = ScaleOf(window);
                break;
            default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as touches; their mouse copies would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                InputQueue::PushMouseDown(FromWindowPoint(e.button.x, e.button.y, scale));
            } else {
                InputQueue::PushMouseUp(FromWindowPoint(e.button.x, e.button.y, scale));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            InputQueue::PushMouseMove(FromWindowPoint(e.motion.x, e.motion.y, scale));
            break;
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports its values reversed, so the sign is turned back: a flipped
            // -0.5 is pushed as 0.5. preciseY keeps the fractions of a notch that smooth wheels
            // send.
            const float notches = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            if (notches != 0) InputQueue::PushWheel(notches);
            break;
        }
        case SDL_FINGERDOWN:
            if (!IsScreenTouch(e.tfinger.touchId)) break;
            InputQueue::PushTouchDown(int64_t(e.tfinger.fingerId), FromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (!IsScreenTouch(e.tfinger.touchId)) break;
            InputQueue::PushTouchMove(int64_t(e.tfinger.fingerId), FromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (!IsScreenTouch(e.tfinger.touchId)) break;
            InputQueue::PushTouchUp(int64_t(e.tfinger.fingerId), FromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_MULTIGESTURE:
            // A trackpad pinch (touchscreens pinch through their touches): the distance change is
            // a fraction of the pad; scaled to the screen's diagonal it reads like fingers on it.
            if (!IsScreenTouch(e.mgesture.touchId) && e.mgesture.numFingers == 2 && e.mgesture.dDist != 0) {
                // On a 1600 by 1200 screen the diagonal is 2000 pixels, so a dDist of 0.05 is
                // pushed as 100.
                const float diagonal = std::hypot(float(Screen::Width()), float(Screen::Height()));
                InputQueue::PushPinch(e.mgesture.dDist * diagonal);
            }
            break;
        default: break;
        }
    }
}

}  // namespace stage
