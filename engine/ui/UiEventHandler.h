#pragma once
#include <cstdint>

#include "engine/math/Vector.h"

namespace stage {

// What an interface pointer handler is told. Positions are screen pixels from the lower-left.
struct UiPointerEvent {
    int64_t pointerId = 0;  // 0 for the mouse, the finger id for a touch
    bool isTouch = false;
    Vec2 position;
    Vec2 delta;          // since the previous event of this press
    Vec2 pressPosition;  // where the press began
};

// Pointer handlers of interface components (buttons, scroll views, sliders, drag elements). The
// dispatcher hits the top-most raycast target under the pointer and walks up from its object to
// the first object with a handler for the event, so a button's label passes its press to the
// button. A press goes to the first object that takes down (or, failing that, clicks); the
// release goes back to it, and a click follows when the pointer is released over it. Drags go
// to the first object that takes them once the pointer moves past the drag threshold; when that
// is another object than the pressed one, the pressed one gets its release at once and no click.
class UiEventHandler {
public:
    enum Events : unsigned {
        NONE = 0,
        POINTER_DOWN = 1,
        POINTER_UP = 2,
        CLICK = 4,
        DRAG = 8,  // begin, drag and end
    };

    virtual ~UiEventHandler() = default;

    // The events this handler takes (a mask of Events).
    virtual unsigned HandledUiEvents() const = 0;

    virtual void OnUiPointerDown(const UiPointerEvent&) {}
    virtual void OnUiPointerUp(const UiPointerEvent&) {}
    virtual void OnUiPointerClick(const UiPointerEvent&) {}
    virtual void OnUiBeginDrag(const UiPointerEvent&) {}
    virtual void OnUiDrag(const UiPointerEvent&) {}
    virtual void OnUiEndDrag(const UiPointerEvent&) {}
};

}  // namespace stage
