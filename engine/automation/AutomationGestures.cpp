/*
 * Turns a tap, drag or pinch into queued touch events and calls step after each change. The press,
 * each move and the release therefore fall into separate frames. A method returns only after its
 * last step, and its result is the number of times it called step.
 */
#include "engine/automation/AutomationGestures.h"

#include <algorithm>

#include "engine/input/InputQueue.h"

namespace stage {

int AutomationGestures::Tap(Vec2 at, int heldFrames, const StepFrame& step) {
    heldFrames = std::max(1, heldFrames);
    InputQueue::PushTouchDown(FIRST_FINGER, at);
    for (int i = 0; i < heldFrames; ++i) step();
    InputQueue::PushTouchUp(FIRST_FINGER, at);
    step();
    return heldFrames + 1;
}

int AutomationGestures::Drag(Vec2 from, Vec2 to, int moveFrames, const StepFrame& step) {
    moveFrames = std::max(1, moveFrames);
    InputQueue::PushTouchDown(FIRST_FINGER, from);
    step();
    for (int i = 1; i <= moveFrames; ++i) {
        // t ends at exactly 1, so the finger reaches the end point before it lifts: 4 frames give
        // 0.25, 0.5, 0.75 and 1.
        const float t = float(i) / float(moveFrames);
        InputQueue::PushTouchMove(FIRST_FINGER, from + (to - from) * t);
        step();
    }
    InputQueue::PushTouchUp(FIRST_FINGER, to);
    step();
    return moveFrames + 2;
}

int AutomationGestures::Pinch(Vec2 centre, float spread, int moveFrames, const StepFrame& step) {
    moveFrames = std::max(1, moveFrames);
    // A closing pinch starts wider by the amount it closes, so the fingers never cross: a spread
    // of -150 runs from 350 to 200, one of 100 from 200 to 300.
    const float start = PINCH_START_DISTANCE + std::max(0.0f, -spread);
    auto place = [&](float distance, bool down) {
        const Vec2 half{distance * 0.5f, 0};
        if (down) {
            InputQueue::PushTouchDown(FIRST_FINGER, centre - half);
            InputQueue::PushTouchDown(SECOND_FINGER, centre + half);
        } else {
            InputQueue::PushTouchMove(FIRST_FINGER, centre - half);
            InputQueue::PushTouchMove(SECOND_FINGER, centre + half);
        }
    };
    place(start, true);
    step();
    for (int i = 1; i <= moveFrames; ++i) {
        place(start + spread * float(i) / float(moveFrames), false);
        step();
    }
    const Vec2 half{(start + spread) * 0.5f, 0};
    InputQueue::PushTouchUp(FIRST_FINGER, centre - half);
    InputQueue::PushTouchUp(SECOND_FINGER, centre + half);
    step();
    return moveFrames + 2;
}

}  // namespace stage
