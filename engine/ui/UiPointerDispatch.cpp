/*
 * Turns pointer transitions and movement into down, up, click and drag calls on interface
 * handlers. Run replays the frame's transitions in order through Press and Release, then gives a
 * held pointer's position to Move. Press picks the targets from the topmost hit and keeps them in
 * sState, which Move and Release read, so the targets stay the same wherever the pointer goes.
 * Handlers may call back into the dispatch, so the state is brought up to date before each Send.
 */
#include "engine/ui/UiPointerDispatch.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRaycast.h"

namespace stage {

namespace {

struct PressState {
    Ref<Object> pressed;  // takes the release and the click
    Ref<Object> dragTarget;
    bool pressing = false;
    bool dragging = false;
    bool clickable = false;
    Vec2 pressPosition;
    Vec2 lastPosition;
};

PressState sState;
float sDragThreshold = 10;
bool sInstalled = false;

// The cast reaches the component behind the handler interface; a handler that is no component gets
// no events.
bool Handles(UiEventHandler* handler, unsigned event) {
    const auto* component = dynamic_cast<const Component*>(handler);
    return component && component->IsActiveAndEnabled() && (handler->HandledUiEvents() & event);
}

// The first object from `start` up to its canvas's top with a handler for the event.
Object* FindUp(Object* start, unsigned event) {
    for (Object* o = start; o; o = o->GetParent()) {
        for (UiEventHandler* h : o->GetComponents<UiEventHandler>()) {
            if (Handles(h, event)) return o;
        }
    }
    return nullptr;
}

Object* TopHit(Vec2 position) {
    const std::vector<UiRaycastHit> hits = UiRaycast::RaycastAll(position);
    return hits.empty() ? nullptr : hits.front().object;
}

template <class Call>
void Send(const Ref<Object>& target, unsigned event, Call call) {
    Object* object = target.Get();
    if (!object || !object->IsActiveInHierarchy()) return;
    // Handlers may add, remove or destroy components: hold handles, not the live list.
    std::vector<Ref<UiEventHandler>> receivers;
    for (UiEventHandler* h : object->GetComponents<UiEventHandler>()) receivers.emplace_back(h);
    for (const Ref<UiEventHandler>& ref : receivers) {
        // Asked again for each receiver, since one called earlier may have disabled this one.
        if (UiEventHandler* h = ref.Get(); h && Handles(h, event)) call(*h);
    }
}

UiPointerEvent MakeEvent(Vec2 position, Vec2 delta) {
    UiPointerEvent e;
    e.pointerId = Input::PointerId();
    e.isTouch = Input::PointerIsTouch();
    e.position = position;
    e.delta = delta;
    e.pressPosition = sState.pressPosition;
    return e;
}

}  // namespace

void UiPointerDispatch::Install() {
    if (sInstalled) return;
    sInstalled = true;
    Input::AddAfterColliderHook([] { Run(); });
}

float UiPointerDispatch::GetDragThreshold() { return sDragThreshold; }

// The distance test squares the threshold, so without the clamp -5 would act as 5.
void UiPointerDispatch::SetDragThreshold(float pixels) { sDragThreshold = pixels < 0 ? 0 : pixels; }

Object* UiPointerDispatch::PressedObject() { return sState.pressing ? sState.pressed.Get() : nullptr; }

bool UiPointerDispatch::IsDragging() { return sState.pressing && sState.dragging; }

void UiPointerDispatch::Reset() { sState = {}; }

void UiPointerDispatch::Press(Vec2 position) {
    sState = {};
    sState.pressing = true;
    sState.pressPosition = sState.lastPosition = position;
    Object* hit = TopHit(position);
    if (!hit) return;
    Object* down = FindUp(hit, UiEventHandler::POINTER_DOWN);
    // A click handler stands in when nothing takes the down event. With a down handler on a child
    // and the click handler on its parent, the child is kept and no click follows.
    sState.pressed = down ? down : FindUp(hit, UiEventHandler::CLICK);
    sState.dragTarget = FindUp(hit, UiEventHandler::DRAG);
    sState.clickable = true;
    const UiPointerEvent e = MakeEvent(position, {});
    if (down) Send(sState.pressed, UiEventHandler::POINTER_DOWN, [&](UiEventHandler& h) { h.OnUiPointerDown(e); });
}

void UiPointerDispatch::Move(Vec2 position) {
    const Vec2 delta = position - sState.lastPosition;
    sState.lastPosition = position;
    // Squared lengths are compared: with the threshold at 10, a move of (6, 8) from the press
    // gives 100 >= 100 and begins the drag.
    if (!sState.dragging && sState.dragTarget.Get() &&
        (position - sState.pressPosition).SqrLength() >= sDragThreshold * sDragThreshold) {
        sState.dragging = true;
        const UiPointerEvent begin = MakeEvent(position, delta);
        // A drag taken by another object (a scroll view under a button) ends the press.
        if (!(sState.dragTarget == sState.pressed)) {
            const Ref<Object> pressed = sState.pressed;
            sState.pressed = nullptr;
            sState.clickable = false;
            Send(pressed, UiEventHandler::POINTER_UP, [&](UiEventHandler& h) { h.OnUiPointerUp(begin); });
        }
        Send(sState.dragTarget, UiEventHandler::DRAG, [&](UiEventHandler& h) { h.OnUiBeginDrag(begin); });
    }
    // Tested apart from the block above, so the move that begins a drag also delivers its first
    // OnUiDrag, and a Reset made by a handler up there prevents it.
    if (sState.dragging && delta.SqrLength() > 0) {
        const UiPointerEvent e = MakeEvent(position, delta);
        Send(sState.dragTarget, UiEventHandler::DRAG, [&](UiEventHandler& h) { h.OnUiDrag(e); });
    }
}

void UiPointerDispatch::Release(Vec2 position) {
    // The last stretch is handled while the press still stands, so it can still begin a drag and
    // cancel the click.
    Move(position);
    const UiPointerEvent e = MakeEvent(position, {});
    // Cleared first: a handler may start a new press or reset the dispatch.
    const PressState state = sState;
    sState = {};
    Send(state.pressed, UiEventHandler::POINTER_UP, [&](UiEventHandler& h) { h.OnUiPointerUp(e); });
    if (state.clickable && state.pressed.Get()) {
        Object* over = TopHit(position);
        // The pointer may have slid to another graphic, as long as the click handler found from
        // there is the pressed object.
        if (over && FindUp(over, UiEventHandler::CLICK) == state.pressed.Get()) {
            Send(state.pressed, UiEventHandler::CLICK, [&](UiEventHandler& h) { h.OnUiPointerClick(e); });
        }
    }
    if (state.dragging) Send(state.dragTarget, UiEventHandler::DRAG, [&](UiEventHandler& h) { h.OnUiEndDrag(e); });
}

void UiPointerDispatch::Run() {
    bool pressedThisFrame = false;
    for (const Input::Transition& t : Input::PointerTransitions()) {
        if (t.down) {
            Press(t.position);
            pressedThisFrame = true;
        } else if (sState.pressing) {
            Release(t.position);
        }
    }
    // After a press in this frame, further movement waits for the next frame, where Move measures
    // it from the press position.
    if (sState.pressing && Input::PointerHeld() && !pressedThisFrame) Move(Input::PointerPosition().XY());
}

}  // namespace stage
