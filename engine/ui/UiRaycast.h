#pragma once
#include <vector>

#include "engine/math/Vector.h"

namespace stage {

class Canvas;
class Object;
class UiGraphic;

// One interface graphic under a screen point.
struct UiRaycastHit {
    UiGraphic* graphic = nullptr;
    Object* object = nullptr;
    Canvas* canvas = nullptr;  // the canvas that draws it
    Vec3 worldPosition;        // the point on the canvas plane
};

// Finds the interface under a screen point: raycast-target graphics, enabled, on active objects,
// on shown canvases, inside every mask above them, and not below a canvas group that lets
// raycasts through. A group's alpha does not matter: an invisible dialog background that blocks
// still counts. Hits come top-most first, in drawing order reversed (canvases by sorting layer,
// order in layer and nearness to the main camera, graphics within a canvas by hierarchy).
class UiRaycast {
public:
    static std::vector<UiRaycastHit> RaycastAll(Vec2 screenPoint);
    // Whether any interface element is under the point; game code asks this before acting on
    // a world tap, since interface never blocks collider events.
    static bool IsPointerOverUIObject(Vec2 screenPoint);
    // The same at the primary pointer's position.
    static bool IsPointerOverUIObject();
};

}  // namespace stage
