#pragma once
#include <cstdint>

#include "engine/math/Vector.h"

namespace stage {

// What a collider's pointer handlers are told: the primary pointer in screen pixels (lower-left
// origin, z 0, ready for Camera::ScreenToWorld once a depth is set), how far it moved since the
// last frame, and where the press began.
struct Pointer {
    int64_t id = 0;        // 0 for the mouse, the finger id for a touch
    bool isTouch = false;
    Vec3 position;
    Vec3 delta;
    Vec3 pressPosition;
};

}  // namespace stage
