#pragma once

struct SDL_Window;
struct SDL_Renderer;

namespace stage {

// Reads SDL's event queue: pointer, touch, wheel and trackpad pinch go into the input queue in
// screen pixels from the lower-left; window size changes update the Screen; focus, minimise,
// background and quit go to the backend's lifecycle listener.
class SdlEventPump {
public:
    // Window and renderer may be null (offscreen): positions are then taken as pixels already.
    static void Pump(SDL_Window* window, SDL_Renderer* renderer);
    // The renderer's output size into Screen.
    static void UpdateScreenSize(SDL_Window* window, SDL_Renderer* renderer);
};

}  // namespace stage
