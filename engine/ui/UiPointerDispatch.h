#pragma once
#include "engine/math/Vector.h"
#include "engine/ui/UiEventHandler.h"

namespace stage {

class Object;

// Sends the primary pointer to interface handlers (see UiEventHandler for the routing), in the
// input phase right after the collider events. Interface events never stop collider events.
class UiPointerDispatch {
public:
    // Adds the dispatch to the input phase once per run (canvases call it when enabled).
    static void Install();
    // One input phase's worth of interface events.
    static void Run();
    // Forgets the press in progress.
    static void Reset();

    // Pixels the pointer must move from its press before a drag begins.
    static float GetDragThreshold();
    static void SetDragThreshold(float pixels);

    // The object holding the current press, or null.
    static Object* PressedObject();
    static bool IsDragging();

private:
    static void Press(Vec2 position);
    static void Move(Vec2 position);
    static void Release(Vec2 position);
};

}  // namespace stage
