#pragma once
#include "engine/backend/BackendOptions.h"

namespace stage {

// What a backend provides to the frame loop: open the output and its renderer, read the
// platform's events into the input queue, show the drawn frame, close.
class BackendDevice {
public:
    virtual ~BackendDevice() = default;
    virtual bool Open(const BackendOptions& options) = 0;
    virtual void Close() = 0;
    virtual void PumpEvents() = 0;
    virtual void Present() = 0;
};

}  // namespace stage
