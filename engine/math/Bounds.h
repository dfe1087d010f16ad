#pragma once
#include "engine/math/Vector.h"

namespace stage {

// An axis-aligned box by centre and size. 2D colliders report zero-depth boxes at their z, so
// every test here is inclusive on all three axes: a point at the box's z is inside a box of
// depth zero.
class Bounds {
public:
    constexpr Bounds() = default;
    constexpr Bounds(Vec3 center, Vec3 size) : _center(center), _extents(size * 0.5f) {}

    static Bounds FromMinMax(Vec3 min, Vec3 max);

    constexpr Vec3 Center() const { return _center; }
    constexpr Vec3 Size() const { return _extents * 2.0f; }
    constexpr Vec3 Extents() const { return _extents; }
    constexpr Vec3 Min() const { return _center - _extents; }
    constexpr Vec3 Max() const { return _center + _extents; }

    void SetCenter(Vec3 center) { _center = center; }
    void SetSize(Vec3 size) { _extents = size * 0.5f; }
    void SetMinMax(Vec3 min, Vec3 max);

    bool Contains(Vec3 point) const;
    // True when the boxes touch or overlap (shared faces count).
    bool Intersects(const Bounds& other) const;
    // Grows the box just enough to hold the point or the other box.
    void Encapsulate(Vec3 point);
    void Encapsulate(const Bounds& other);
    // Grows the size by amount on every axis (half on each side).
    void Expand(float amount);
    // The point of the box nearest to the given one (the point itself when inside).
    Vec3 ClosestPoint(Vec3 point) const;

    bool operator==(const Bounds& o) const { return _center == o._center && _extents == o._extents; }

private:
    Vec3 _center;
    Vec3 _extents;
};

}  // namespace stage
