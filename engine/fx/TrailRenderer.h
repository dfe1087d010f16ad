#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Drawable.h"
#include "engine/render/SortingLayerCache.h"

namespace stage {

template <class T>
class Schema;

class Sprite;

// A fading ribbon behind a moving object (the streak a collected object leaves on its way to the
// words panel). Points older than `time` fall off the tail. It starts afresh whenever it is
// shown, so it never draws a streak from where the object was before.
class TrailRenderer : public Component, public Drawable {
public:
    static void Describe(Schema<TrailRenderer>& s);
    // Configuration
    float time = 0.5f;              // seconds a point stays
    float minVertexDistance = 0.05f;
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    bool emitting = true;
    AssetRef<Sprite> sprite;  // stretched along the ribbon; a soft dot when none
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    // Forgets every point (after the object was moved somewhere new).
    void Clear();
    size_t PointCount() const { return _points.size(); }

    // Drawable
    bool IsVisible() const override;
    int GetSortingLayerOrder() const override;
    int GetSortingOrder() const override { return sortingOrder; }
    float GetCameraDistance(const Camera& camera) const override;
    void Draw(DrawBatch& batch, const Camera& camera) override;

protected:
    void OnEnable() override { Clear(); }
    void LateUpdate() override;

private:
    SortingLayerCache _layerCache;
    struct Point {
        Vec3 position;
        double time = 0;
    };
    std::vector<Point> _points;  // oldest first
};

}  // namespace stage
