#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vector.h"

namespace stage {

struct InputEvent;

// One finger on the screen this frame. Positions are pixels from the lower-left corner; the
// delta is the move since the previous frame (zero in the frame it went down).
struct Touch {
    enum class Phase { BEGAN, MOVED, STATIONARY, ENDED };
    int64_t fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    Phase phase = Phase::BEGAN;
};

// The input state of the current frame, read from the input queue at the start of the input
// phase. The primary pointer is the mouse, or the first finger down while no other pointer is
// held; collider events follow it. Pinching reaches the game as one number, PinchDelta(): the
// change in pixels of the distance between two fingers this frame (positive = fingers apart =
// zoom in). Two touches feed it while multi-touch is on, the mouse wheel feeds it at
// WheelPinchPixels() per notch, and a trackpad pinch feeds it directly; camera code reads only
// this value (or only the touches, never both, or a touch pinch counts twice).
class Input {
public:
    // Adds the input phase hook: read the queue, then collider pointer events, then the hooks
    // added with AddAfterColliderHook (UI pointer events). Safe to call again.
    static void Install();
    static void Uninstall();
    // Runs after collider dispatch in every input phase, in the order added.
    static int AddAfterColliderHook(std::function<void()> hook);
    static void RemoveAfterColliderHook(int id);

    // Reads every queued event into this frame's state (called by the hook).
    static void BeginFrame();

    // --- Primary pointer
    static Vec3 PointerPosition() { return Vec3(S().pointerPosition, 0); }
    static Vec3 PointerDelta() { return Vec3(S().pointerPosition - S().pointerPositionLastFrame, 0); }
    static bool PointerHeld() { return S().pointerHeld; }
    static bool PointerPressed() { return S().pointerPressed; }
    static bool PointerReleased() { return S().pointerReleased; }
    static int64_t PointerId() { return S().pointerId; }
    static bool PointerIsTouch() { return S().pointerIsTouch; }
    // Presses and releases of the primary pointer this frame, in order, with their positions
    // (a tap shorter than a frame is a press then a release).
    struct Transition {
        bool down = false;
        Vec2 position;
    };
    static const std::vector<Transition>& PointerTransitions() { return S().transitions; }

    // --- Touches
    static int TouchCount() { return int(S().reported.size()); }
    // Out-of-range indexes give an empty touch.
    static Touch GetTouch(int index);
    static bool MultiTouchEnabled() { return S().multiTouch; }
    // Off: at most one touch (the first finger) is reported and touches do not pinch.
    static void SetMultiTouchEnabled(bool enabled) { S().multiTouch = enabled; }

    // --- Wheel and pinch
    static float WheelDelta() { return S().wheel; }
    static float PinchDelta() { return S().pinch; }
    static float WheelPinchPixels() { return S().wheelPinchPixels; }
    static void SetWheelPinchPixels(float pixels) { S().wheelPinchPixels = pixels; }

    // Forgets every pointer and touch (tests, backend restarts); keeps the hooks.
    static void Reset();

private:
    struct TrackedTouch {
        int64_t id = 0;
        Vec2 position;
        Vec2 lastFrame;
        Touch::Phase phase = Touch::Phase::BEGAN;
        bool movedThisFrame = false;
    };
    struct State {
        Vec2 pointerPosition;
        Vec2 pointerPositionLastFrame;
        bool pointerHeld = false;
        bool pointerPressed = false;
        bool pointerReleased = false;
        int64_t pointerId = 0;
        bool pointerIsTouch = false;
        bool mouseHeld = false;
        std::vector<Transition> transitions;
        std::vector<TrackedTouch> touches;  // in the order the fingers went down
        std::vector<Touch> reported;
        bool multiTouch = true;
        float wheel = 0;
        float pinch = 0;
        float wheelPinchPixels = 20;
        int hookId = 0;
        std::vector<std::pair<int, std::shared_ptr<std::function<void()>>>> afterCollider;
        std::vector<std::shared_ptr<std::function<void()>>> running;  // memory kept between frames
        int nextAfterId = 1;
    };
    static State& S();
    static void Apply(const InputEvent& e);
};

}  // namespace stage
