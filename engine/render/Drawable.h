#pragma once
#include <cmath>
#include <cstdint>

#include "engine/math/Vector.h"

namespace stage {

class Camera;
class DrawBatch;

// What a camera sees in a frame, worked out once so each drawable's quick test beside the view
// is a few comparisons.
struct ViewBox {
    Vec2 eye;
    float eyeZ = 0;
    float halfWidth = 0;
    float halfHeight = 0;
    bool turned = false;  // a turned camera: tests go against the circle that holds its view
    float viewReach = 0;

    static ViewBox Of(const Camera& camera);
    // Whether a circle (centre, radius) lies wholly beside the view.
    bool Outside(Vec2 centre, float radius) const {
        const float dx = std::fabs(centre.x - eye.x), dy = std::fabs(centre.y - eye.y);
        if (!turned) return dx > halfWidth + radius || dy > halfHeight + radius;
        return std::hypot(dx, dy) > viewReach + radius;
    }
};

// A circle in the world that holds all a drawable draws, when it can tell one.
struct DrawCircle {
    Vec2 centre;
    float radius = 0;
    bool known = false;
};

// Anything the frame draws: sprite renderers, canvases, world texts, particles, trails and
// skeletal figures. The draw list keeps every drawable component of an active object (found
// again only when the world's structure changes), orders them by (sorting layer, order in
// layer, distance from the camera, farthest first) and asks each to draw.
class Drawable {
public:
    Drawable() { ++sLifeVersion; }
    Drawable(const Drawable&) { ++sLifeVersion; }
    Drawable& operator=(const Drawable&) = default;
    virtual ~Drawable() { ++sLifeVersion; }

    // False when nothing should be drawn this frame (disabled, nothing to show).
    virtual bool IsVisible() const = 0;
    // Position of the sorting layer in SortingLayers' order.
    virtual int GetSortingLayerOrder() const = 0;
    virtual int GetSortingOrder() const = 0;
    // Distance along the camera's view axis; farther things draw first.
    virtual float GetCameraDistance(const Camera& camera) const = 0;
    // True when it surely draws nothing inside this view (left out before sorting); a drawable
    // that cannot tell cheaply answers false.
    virtual bool IsBesideView(const ViewBox& view) const {
        (void)view;
        return false;
    }
    // Whether it is to be drawn in this view, with its distance from the camera: visible, in the
    // camera's depth range and not beside the view. One call per drawable and frame; a drawable
    // may answer it in one go. A visible drawable may also tell the circle that holds what it
    // draws: while no transform, no world structure and no drawable's shape changes, the draw
    // list leaves it out without asking again as long as that circle lies beside the view.
    virtual bool Gather(const Camera& camera, const ViewBox& view, float& distance, DrawCircle& circle) const;
    // Adds its quads to the batch (or flushes it and draws directly).
    virtual void Draw(DrawBatch& batch, const Camera& camera) = 0;

    // Changes whenever a drawable is made or destroyed, so a kept list of them is never stale.
    static uint64_t LifeVersion() { return sLifeVersion; }
    // Changes whenever a drawable's picture changes its size (a new sprite), so a kept circle
    // is never stale.
    static uint64_t ShapeVersion() { return sShapeVersion; }
    static void ShapeChanged() { ++sShapeVersion; }

private:
    static inline uint64_t sLifeVersion = 0;
    static inline uint64_t sShapeVersion = 0;
};

}  // namespace stage
