/*
 * Stores a box as centre and half size, and derives its corners on demand. Edits that work on
 * corners go through SetMinMax, which converts them back.
 */
#include "engine/math/Bounds.h"

#include <algorithm>

namespace stage {

namespace {

Vec3 Min3(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 Max3(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

}  // namespace

Bounds Bounds::FromMinMax(Vec3 min, Vec3 max) {
    Bounds b;
    b.SetMinMax(min, max);
    return b;
}

void Bounds::SetMinMax(Vec3 min, Vec3 max) {
    // Corners 2 and 6 on one axis give extent 2 and centre 4.
    _extents = (max - min) * 0.5f;
    _center = min + _extents;
}

bool Bounds::Contains(Vec3 p) const {
    const Vec3 lo = Min();
    const Vec3 hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    const Vec3 lo = Min();
    const Vec3 hi = Max();
    const Vec3 oLo = o.Min();
    const Vec3 oHi = o.Max();
    return lo.x <= oHi.x && hi.x >= oLo.x && lo.y <= oHi.y && hi.y >= oLo.y && lo.z <= oHi.z && hi.z >= oLo.z;
}

// The current box is always kept, so begin with a box at the first point unless the default centre
// belongs in the result.
void Bounds::Encapsulate(Vec3 point) {
    SetMinMax(Min3(Min(), point), Max3(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(Min3(Min(), other.Min()), Max3(Max(), other.Max()));
}

void Bounds::Expand(float amount) {
    // Extents are half sizes: an amount of 2 moves each face by 1.
    _extents += Vec3(amount, amount, amount) * 0.5f;
}

Vec3 Bounds::ClosestPoint(Vec3 p) const {
    // Clamps each axis separately: on a 0 to 10 axis, 12 becomes 10 and 4 stays.
    return Max3(Min(), Min3(Max(), p));
}

}  // namespace stage
