#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"

namespace stage {

template <class T>
class Schema;

// A 2D shape on an object for pointer picking and overlap queries. Shapes are computed from the
// transform at the moment of each query, so an object moved earlier in the frame is tested
// where it is now. Only enabled colliders on objects active in the scene take part.
class Collider2D : public Component {
public:
    static void Describe(Schema<Collider2D>& s);
    // The shape placed in the world: a circle, or a polygon (corners in order).
    struct WorldShape {
        bool isCircle = false;
        Vec2 center;
        float radius = 0;
        std::vector<Vec2> points;
    };

    Vec2 GetOffset() const { return _offset; }
    void SetOffset(Vec2 offset) { _offset = offset; }

    virtual WorldShape GetWorldShape() const = 0;

    // Axis-aligned box around the shape, zero depth at the object's world z.
    Bounds GetBounds() const;
    // Whether the world point lies inside the shape or on its edge.
    bool OverlapPoint(Vec2 worldPoint) const;
    // Whether the two shapes share any point (touching counts).
    bool Overlaps(const Collider2D& other) const;
    // Enabled and on an object active in the scene.
    bool IsQueryable() const { return IsActiveAndEnabled(); }

    // Shape tests on world shapes, shared by the queries.
    static bool ShapeContains(const WorldShape& shape, Vec2 point);
    static bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

protected:
    Vec2 _offset;
};

}  // namespace stage
