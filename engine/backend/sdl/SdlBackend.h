#pragma once
#include "engine/backend/BackendDevice.h"

struct SDL_Window;
struct SDL_Renderer;

namespace stage {

// The desktop window: resizable and high-DPI aware, drawn by the hardware renderer, or by the
// software renderer when no hardware one opens.
class SdlBackend : public BackendDevice {
public:
    ~SdlBackend() override;
    bool Open(const BackendOptions& options) override;
    void Close() override;
    void PumpEvents() override;
    void Present() override;

private:
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    bool _videoStarted = false;
};

}  // namespace stage
