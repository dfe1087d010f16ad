#pragma once
#include <cstdint>
#include <functional>

#include "engine/math/Vector.h"

namespace stage {

// The scripted fingers of the automation driver. Each gesture pushes touches into the input
// queue, exactly as the window backend does for a player's fingers, and steps one frame after
// each change so the game sees every stage of it. Returns the frames it took.
class AutomationGestures {
public:
    using StepFrame = std::function<void()>;
    // Finger ids far from what a touchscreen reports, so a real finger cannot be mistaken for them.
    static constexpr int64_t FIRST_FINGER = 9001;
    static constexpr int64_t SECOND_FINGER = 9002;
    // The fingers of a pinch start this far apart (plus whatever a closing pinch needs).
    static constexpr float PINCH_START_DISTANCE = 200;

    // Down, held for `heldFrames` frames (at least one), up.
    static int Tap(Vec2 at, int heldFrames, const StepFrame& step);
    // Down at `from`, moved in a straight line over `moveFrames` frames (at least one), up at `to`.
    static int Drag(Vec2 from, Vec2 to, int moveFrames, const StepFrame& step);
    // Two fingers level with `centre`, their distance changing by `spread` pixels over
    // `moveFrames` frames (at least one); negative closes them.
    static int Pinch(Vec2 centre, float spread, int moveFrames, const StepFrame& step);
};

}  // namespace stage
