/*
 * Answers point, overlap and bounds queries by reducing each collider to a world-space circle or
 * polygon. The member queries get a fresh shape from the derived class through GetWorldShape, and
 * the point and overlap queries pass it to the static tests, which pick a routine by shape kind.
 * The polygon routines build on point-to-segment distance and on cross products, with a small
 * tolerance so that touching counts as a hit. Nothing is cached between queries.
 */
#include "engine/physics/Collider2D.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace stage {

namespace {

// A length in the segment tests, which compare squared distances with its square; the circle tests
// add it unsquared to the squared radius.
constexpr float EDGE_EPSILON = 1e-5f;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Projects p onto the segment and clamps to its ends. For p (3, 4), a (0, 0), b (2, 0), t is 6 /
// 4, clamped to 1, so the nearest point is b and the result 17. A zero-length segment uses t = 0,
// which avoids dividing by zero.
float SegmentDistanceSquared(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = ab.SqrLength();
    const float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (a + ab * t - p).SqrLength();
}

bool PolygonContains(const std::vector<Vec2>& poly, Vec2 p) {
    const size_t n = poly.size();
    if (n == 0) return false;
    if (n < 3) {
        // A degenerate polygon is a point or a segment: only its own points are inside.
        return SegmentDistanceSquared(p, poly[0], poly[n - 1]) <= EDGE_EPSILON * EDGE_EPSILON;
    }
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        // Points on an edge count as inside, whatever side the crossing count lands on.
        if (SegmentDistanceSquared(p, a, b) <= EDGE_EPSILON * EDGE_EPSILON) return true;
        // Counts the edges crossed by a ray from p towards +x; an odd count means inside. The
        // strict comparison on both ends counts a corner lying exactly on the ray once, and skips
        // level edges, so the division below never has a zero divisor.
        if ((a.y > p.y) != (b.y > p.y)) {
            const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

bool SegmentsIntersect(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
    const float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    // A proper crossing: each segment's ends lie strictly on opposite sides of the other's line.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    // Touching and collinear cases.
    const float e2 = EDGE_EPSILON * EDGE_EPSILON;
    return SegmentDistanceSquared(c, a, b) <= e2 || SegmentDistanceSquared(d, a, b) <= e2 ||
           SegmentDistanceSquared(a, c, d) <= e2 || SegmentDistanceSquared(b, c, d) <= e2;
}

bool PolygonsOverlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    if (a.empty() || b.empty()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const Vec2 a0 = a[i], a1 = a[(i + 1) % a.size()];
        for (size_t j = 0; j < b.size(); ++j) {
            if (SegmentsIntersect(a0, a1, b[j], b[(j + 1) % b.size()])) return true;
        }
    }
    // No edges cross: either one holds the other whole, or they are apart.
    return PolygonContains(b, a[0]) || PolygonContains(a, b[0]);
}

bool CirclePolygonOverlap(Vec2 center, float radius, const std::vector<Vec2>& poly) {
    if (poly.empty()) return false;
    // Needed for a small circle deep inside the polygon, which reaches no edge.
    if (PolygonContains(poly, center)) return true;
    const float r2 = radius * radius + EDGE_EPSILON;
    for (size_t i = 0; i < poly.size(); ++i) {
        if (SegmentDistanceSquared(center, poly[i], poly[(i + 1) % poly.size()]) <= r2) return true;
    }
    return false;
}

}  // namespace

bool Collider2D::ShapeContains(const WorldShape& shape, Vec2 point) {
    if (shape.isCircle) return (point - shape.center).SqrLength() <= shape.radius * shape.radius + EDGE_EPSILON;
    return PolygonContains(shape.points, point);
}

bool Collider2D::ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (a.isCircle && b.isCircle) {
        const float r = a.radius + b.radius;
        return (a.center - b.center).SqrLength() <= r * r + EDGE_EPSILON;
    }
    if (a.isCircle) return CirclePolygonOverlap(a.center, a.radius, b.points);
    if (b.isCircle) return CirclePolygonOverlap(b.center, b.radius, a.points);
    return PolygonsOverlap(a.points, b.points);
}

Bounds Collider2D::GetBounds() const {
    const float z = GetTransform().GetPosition().z;
    const WorldShape shape = GetWorldShape();
    if (shape.isCircle) {
        return Bounds(Vec3(shape.center, z), Vec3(shape.radius * 2, shape.radius * 2, 0));
    }
    // Without points there is no first corner to start from, so the box shrinks to the object's
    // position.
    if (shape.points.empty()) return Bounds(Vec3(GetTransform().GetPosition().XY(), z), Vec3::Zero());
    Vec2 lo = shape.points[0], hi = shape.points[0];
    for (const Vec2& p : shape.points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Bounds::FromMinMax(Vec3(lo, z), Vec3(hi, z));
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const { return ShapeContains(GetWorldShape(), worldPoint); }

bool Collider2D::Overlaps(const Collider2D& other) const {
    return ShapesOverlap(GetWorldShape(), other.GetWorldShape());
}


void Collider2D::Describe(Schema<Collider2D>& s) { s.Field("offset", &Collider2D::_offset); }

}  // namespace stage

STAGE_REGISTER_TYPE(stage::Collider2D, "Collider2D")
