#pragma once
#include "engine/input/Pointer.h"
#include "engine/math/Vector.h"

namespace stage {

class Camera;
class Collider2D;
class Component;

// Sends the primary pointer to world colliders. A press goes to one collider only: the topmost
// under the pointer, ordered by its object's renderer (sorting layer, then order in layer; an
// object without a renderer sorts below every rendered one), then by nearness to the camera
// (smaller distance wins), then later in the hierarchy. Every enabled component of that object
// gets OnPointerDown; while the pointer stays held they get OnPointerDrag each later frame and
// OnPointerExit when the pointer leaves the pressed collider; the release goes to them wherever
// the pointer is. A press ends without a release when its object is deactivated. UI never blocks
// these events.
class PointerDispatch {
public:
    // One input phase's worth of collider events (called by Input's hook).
    static void Run();
    // The collider a press at this screen point would reach, seen by this camera; null when none.
    static Collider2D* Pick(Vec2 screenPoint, const Camera& camera);
    // The collider holding the current press, if any.
    static Collider2D* PressedCollider();
    static void Reset();

private:
    enum class Event { DOWN, DRAG, UP, EXIT };
    static void Send(Collider2D* target, Event event, const Pointer& pointer);
    static Pointer MakePointer(Vec2 position);
};

}  // namespace stage
