#pragma once
#include "engine/math/Vector.h"

namespace stage {

// A 2D rectangle by its lower-left corner and size, as UI rects and screen areas use it.
// Contains takes the low edges in and leaves the high edges out, so two rects that share an
// edge never both claim the same point.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}

    static constexpr Rect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr Vec2 Position() const { return {x, y}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    // Min and max hold for negative sizes too (the corners are sorted).
    constexpr Vec2 Min() const { return {width < 0 ? x + width : x, height < 0 ? y + height : y}; }
    constexpr Vec2 Max() const { return {width < 0 ? x : x + width, height < 0 ? y : y + height}; }

    constexpr bool Contains(Vec2 p) const {
        const Vec2 lo = Min();
        const Vec2 hi = Max();
        return p.x >= lo.x && p.x < hi.x && p.y >= lo.y && p.y < hi.y;
    }
    // True when the two rects share some area (touching edges do not count).
    constexpr bool Overlaps(const Rect& o) const {
        return Min().x < o.Max().x && o.Min().x < Max().x && Min().y < o.Max().y && o.Min().y < Max().y;
    }

    constexpr bool operator==(const Rect& o) const = default;
};

}  // namespace stage
