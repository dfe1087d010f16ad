/*
 * Turns queued input events into one state per frame. The hook that Install adds to the input
 * phase calls BeginFrame, which resets the per-frame values and applies the queued events in
 * order, then runs PointerDispatch, then the after-collider hooks. Mouse and fingers feed one
 * shared pointer, held by whichever pressed first, while touches are also tracked one by one.
 * Pressed, released, wheel and pinch describe a single frame, so they hold only until the next
 * BeginFrame.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/FrameLoop.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputQueue.h"
#include "engine/input/PointerDispatch.h"

namespace stage {

Input::State& Input::S() {
    static auto* state = new State;
    return *state;
}

void Input::Install() {
    State& s = S();
    // Installing again replaces the earlier hook, so a frame's input is not processed twice; an id
    // of 0 means none.
    if (s.hookId) FrameLoop::RemoveHook(s.hookId);
    s.hookId = FrameLoop::AddHook(FramePhase::INPUT, [] {
        BeginFrame();
        PointerDispatch::Run();
        // Held apart from the list: a hook may add or remove hooks.
        State& state = S();
        state.running.clear();
        // Sharing ownership keeps a hook alive when it removes itself while running. One removed
        // by an earlier hook still runs this frame, and one added now waits for the next.
        for (const auto& entry : state.afterCollider) state.running.push_back(entry.second);
        for (size_t i = 0; i < state.running.size(); ++i) {
            const auto hook = state.running[i];
            (*hook)();
        }
    });
}

void Input::Uninstall() {
    State& s = S();
    if (s.hookId) FrameLoop::RemoveHook(s.hookId);
    s.hookId = 0;
}

int Input::AddAfterColliderHook(std::function<void()> hook) {
    State& s = S();
    const int id = s.nextAfterId++;
    s.afterCollider.emplace_back(id, std::make_shared<std::function<void()>>(std::move(hook)));
    return id;
}

void Input::RemoveAfterColliderHook(int id) {
    std::erase_if(S().afterCollider, [id](const auto& entry) { return entry.first == id; });
}

// Returns input state and settings to fixed starting values but keeps the frame hook and the
// after-collider hooks.
void Input::Reset() {
    State& s = S();
    s.pointerPosition = s.pointerPositionLastFrame = {};
    s.pointerHeld = s.pointerPressed = s.pointerReleased = s.mouseHeld = s.pointerIsTouch = false;
    s.pointerId = 0;
    s.transitions.clear();
    s.touches.clear();
    s.reported.clear();
    s.multiTouch = true;
    s.wheel = s.pinch = 0;
    s.wheelPinchPixels = 20;
    InputQueue::Clear();
    PointerDispatch::Reset();
}

Touch Input::GetTouch(int index) {
    const State& s = S();
    if (index < 0 || index >= int(s.reported.size())) return {};
    return s.reported[size_t(index)];
}

void Input::Apply(const InputEvent& e) {
    State& s = S();
    using T = InputEvent::Type;
    // Taken before the event changes anything: true while a finger holds the pointer, which keeps
    // the mouse from moving or pressing it.
    const bool touchPrimary = s.pointerHeld && s.pointerIsTouch;
    auto press = [&](Vec2 at, int64_t id, bool touch) {
        s.pointerHeld = true;
        s.pointerPressed = true;
        s.pointerIsTouch = touch;
        s.pointerId = id;
        s.pointerPosition = at;
        // A tap that goes down and up within one frame ends with pointerHeld false; the two flags
        // and the ordered transitions still show it.
        s.transitions.push_back({true, at});
    };
    auto release = [&](Vec2 at) {
        s.pointerHeld = false;
        s.pointerReleased = true;
        s.pointerPosition = at;
        s.transitions.push_back({false, at});
    };
    auto find = [&](int64_t id) {
        // Ended touches are passed over, so an id lifted and pressed again within a frame starts a
        // new entry.
        return std::find_if(s.touches.begin(), s.touches.end(),
                            [id](const TrackedTouch& t) { return t.id == id && t.phase != Touch::Phase::ENDED; });
    };

    switch (e.type) {
    case T::MOUSE_DOWN:
        if (s.mouseHeld) break;
        s.mouseHeld = true;
        if (!touchPrimary) press(e.position, 0, false);
        break;
    case T::MOUSE_MOVE:
        if (!touchPrimary) s.pointerPosition = e.position;
        break;
    case T::MOUSE_UP:
        if (!s.mouseHeld) break;
        s.mouseHeld = false;
        if (s.pointerHeld && !s.pointerIsTouch) release(e.position);
        break;
    case T::TOUCH_DOWN: {
        if (find(e.id) != s.touches.end()) break;
        s.touches.push_back({e.id, e.position, e.position, Touch::Phase::BEGAN, false});
        // Further fingers are tracked but do not take over the pointer, even once the first one
        // lifts.
        if (!s.pointerHeld) press(e.position, e.id, true);
        break;
    }
    case T::TOUCH_MOVE: {
        const auto it = find(e.id);
        if (it == s.touches.end()) break;
        it->position = e.position;
        it->movedThisFrame = true;
        if (touchPrimary && s.pointerId == e.id) s.pointerPosition = e.position;
        break;
    }
    case T::TOUCH_UP: {
        const auto it = find(e.id);
        if (it == s.touches.end()) break;
        it->position = e.position;
        it->phase = Touch::Phase::ENDED;
        if (touchPrimary && s.pointerId == e.id) release(e.position);
        break;
    }
    case T::WHEEL:
        s.wheel += e.amount;
        s.pinch += e.amount * s.wheelPinchPixels;
        break;
    case T::PINCH:
        s.pinch += e.amount;
        break;
    }
}

void Input::BeginFrame() {
    State& s = S();
    // Fingers lifted last frame are gone; the rest start the frame where they were.
    std::erase_if(s.touches, [](const TrackedTouch& t) { return t.phase == Touch::Phase::ENDED; });
    for (TrackedTouch& t : s.touches) {
        t.lastFrame = t.position;
        t.movedThisFrame = false;
        t.phase = Touch::Phase::STATIONARY;
    }
    s.pointerPositionLastFrame = s.pointerPosition;
    s.pointerPressed = s.pointerReleased = false;
    s.transitions.clear();
    s.wheel = s.pinch = 0;

    for (const InputEvent& e : InputQueue::TakeAll()) Apply(e);

    s.reported.clear();
    for (TrackedTouch& t : s.touches) {
        // A finger that moves and comes back within the frame stays STATIONARY; BEGAN and ENDED
        // outrank MOVED.
        if (t.phase == Touch::Phase::STATIONARY && t.movedThisFrame && !(t.position == t.lastFrame)) {
            t.phase = Touch::Phase::MOVED;
        }
        // With multi-touch off only the oldest tracked finger is reported; the rest stay tracked.
        if (!s.multiTouch && !s.reported.empty()) break;
        s.reported.push_back({t.id, t.position, t.position - t.lastFrame, t.phase});
    }
    // Two fingers pinch by the change of the distance between them.
    if (s.multiTouch && s.reported.size() >= 2) {
        const Touch& a = s.reported[0];
        const Touch& b = s.reported[1];
        const float now = Vec2::Distance(a.position, b.position);
        // Subtracting the deltas recovers the distance at the start of the frame: fingers 100
        // apart that end 130 apart add 30.
        const float before = Vec2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        s.pinch += now - before;
    }
}

}  // namespace stage
