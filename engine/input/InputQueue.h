#pragma once
#include <cstdint>
#include <vector>

#include "engine/input/InputEvent.h"

namespace stage {

// The one way input enters the game: the window backend pushes what the player does and tests
// push scripted input the same way. The input phase of the next frame takes everything queued.
class InputQueue {
public:
    static void Push(const InputEvent& event);
    static void PushMouseDown(Vec2 position) { Push({InputEvent::Type::MOUSE_DOWN, 0, position, 0}); }
    static void PushMouseMove(Vec2 position) { Push({InputEvent::Type::MOUSE_MOVE, 0, position, 0}); }
    static void PushMouseUp(Vec2 position) { Push({InputEvent::Type::MOUSE_UP, 0, position, 0}); }
    static void PushTouchDown(int64_t finger, Vec2 position) { Push({InputEvent::Type::TOUCH_DOWN, finger, position, 0}); }
    static void PushTouchMove(int64_t finger, Vec2 position) { Push({InputEvent::Type::TOUCH_MOVE, finger, position, 0}); }
    static void PushTouchUp(int64_t finger, Vec2 position) { Push({InputEvent::Type::TOUCH_UP, finger, position, 0}); }
    static void PushWheel(float notches) { Push({InputEvent::Type::WHEEL, 0, {}, notches}); }
    static void PushPinch(float pixels) { Push({InputEvent::Type::PINCH, 0, {}, pixels}); }

    // Everything queued so far, oldest first; the queue is left empty.
    static std::vector<InputEvent> TakeAll();
    static void Clear();
    static size_t Size();
};

}  // namespace stage
