#pragma once
#include "engine/backend/BackendDevice.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace stage {

// No window: the software renderer draws into an offscreen RGB picture of the chosen size, so
// tests and automation get the same pixels for the same frame on every run and every machine.
// Events come only from the input queue (and a quit request, if the system sends one).
class HeadlessBackend : public BackendDevice {
public:
    ~HeadlessBackend() override;
    bool Open(const BackendOptions& options) override;
    void Close() override;
    void PumpEvents() override;
    void Present() override;

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    bool _videoStarted = false;
};

}  // namespace stage
