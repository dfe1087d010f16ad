#pragma once

namespace stage {

class Camera;
class DrawBatch;

// Anything the frame draws: sprite renderers now, canvases and world texts later. The draw list
// gathers every drawable component of an active object each frame, orders them by (sorting
// layer, order in layer, distance from the camera, farthest first) and asks each to draw.
class Drawable {
public:
    virtual ~Drawable() = default;

    // False when nothing should be drawn this frame (disabled, nothing to show).
    virtual bool IsVisible() const = 0;
    // Position of the sorting layer in SortingLayers' order.
    virtual int GetSortingLayerOrder() const = 0;
    virtual int GetSortingOrder() const = 0;
    // Distance along the camera's view axis; farther things draw first.
    virtual float GetCameraDistance(const Camera& camera) const = 0;
    // Adds its quads to the batch (or flushes it and draws directly).
    virtual void Draw(DrawBatch& batch, const Camera& camera) = 0;
};

}  // namespace stage
