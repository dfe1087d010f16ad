#pragma once
#include <cstdint>

#include "engine/math/Vector.h"

namespace stage {

// One raw input happening, as the window backend reads it and tests inject it. Positions are
// pixels from the lower-left corner of the screen.
struct InputEvent {
    enum class Type {
        MOUSE_DOWN,   // primary (left) button
        MOUSE_MOVE,
        MOUSE_UP,
        TOUCH_DOWN,   // id = finger
        TOUCH_MOVE,
        TOUCH_UP,
        WHEEL,        // amount = notches, positive away from the player (zoom in)
        PINCH,        // amount = change of the distance between two fingers in pixels (trackpad)
    };

    Type type = Type::MOUSE_MOVE;
    int64_t id = 0;
    Vec2 position;
    float amount = 0;
};

}  // namespace stage
