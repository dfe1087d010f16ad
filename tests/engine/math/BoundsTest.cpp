/*
 * Pins down the edge rules of the 3D box and the 2D rectangle, which differ. Bounds is built from
 * a centre and a full size, includes all its faces and counts touching boxes as intersecting. Rect
 * is built from a corner and a size, leaves out its high edges and needs a shared area to overlap.
 * Expected values are worked out by hand from the corners.
 */
#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

using stage::Bounds;
using stage::Rect;
using stage::Vec2;
using stage::Vec3;

TEST(Bounds, ZeroDepthBoxContainsPointsAtItsZInclusiveOnEveryFace) {
    const Bounds box({1, 2, 5}, {2, 4, 0});  // x 0..2, y 0..4, z exactly 5
    struct Case { Vec3 p; bool inside; };
    const Case cases[] = {
        {{1, 2, 5}, true},
        {{0, 0, 5}, true},     // corner
        {{2, 4, 5}, true},     // opposite corner
        {{2, 1, 5}, true},     // on the max x face
        {{2.01f, 1, 5}, false},
        {{1, 4.01f, 5}, false},
        {{1, 2, 5.01f}, false},
        {{1, 2, 4.99f}, false},
        {{1, 2, 0}, false},    // a 2D point taken at z 0 misses a box at z 5
    };
    for (const auto& c : cases) {
        EXPECT_EQ(box.Contains(c.p), c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;
    }
    EXPECT_EQ(box.Min(), Vec3(0, 0, 5));
    EXPECT_EQ(box.Max(), Vec3(2, 4, 5));
    EXPECT_EQ(box.Size(), Vec3(2, 4, 0));
}

TEST(Bounds, IntersectsCountsSharedFacesAndChecksDepth) {
    // The box spans -1 to 1 in x and y at depth 0. Its neighbour centred at 2 starts at 1 and
    // touches; at 2.1 it starts at 1.1 and misses.
    const Bounds a({0, 0, 0}, {2, 2, 0});
    EXPECT_TRUE(a.Intersects(Bounds({2, 0, 0}, {2, 2, 0})));   // touching at x = 1
    EXPECT_FALSE(a.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 0})));
    EXPECT_FALSE(a.Intersects(Bounds({0, 0, 1}, {2, 2, 0})));  // same rect, other z
    EXPECT_TRUE(a.Intersects(Bounds({0, 0, 1}, {1, 1, 2})));   // a deep box reaching z 0
}

TEST(Bounds, EncapsulateGrowsJustEnough) {
    // A zero-size box still counts as a point, so the origin stays inside after growing.
    Bounds b({0, 0, 0}, {0, 0, 0});
    b.Encapsulate(Vec3(2, -1, 0));
    EXPECT_EQ(b.Min(), Vec3(0, -1, 0));
    EXPECT_EQ(b.Max(), Vec3(2, 0, 0));
    b.Encapsulate(Vec3(1, -0.5f, 0));  // already inside: no change
    EXPECT_EQ(b.Min(), Vec3(0, -1, 0));
    EXPECT_EQ(b.Max(), Vec3(2, 0, 0));
    // This box spans -0.5 to 0.5 in x and y and 2 to 4 in z. Each axis takes the outer limit of
    // the two boxes, and the centre moves to match.
    b.Encapsulate(Bounds({0, 0, 3}, {1, 1, 2}));
    EXPECT_EQ(b.Min(), Vec3(-0.5f, -1, 0));
    EXPECT_EQ(b.Max(), Vec3(2, 0.5f, 4));
    EXPECT_EQ(b.Center(), Vec3(0.75f, -0.25f, 2));
}

TEST(Bounds, ClosestPointAndExpand) {
    Bounds b = Bounds::FromMinMax({0, 0, 0}, {2, 2, 0});
    // Each axis is clamped on its own: x 5 becomes 2, y 1 stays, z 3 becomes 0.
    EXPECT_EQ(b.ClosestPoint({5, 1, 3}), Vec3(2, 1, 0));
    EXPECT_EQ(b.ClosestPoint({1, 1, 0}), Vec3(1, 1, 0));
    // The amount is added to the full size, so each side moves by half of it, and the flat z axis
    // gains depth too.
    b.Expand(1);
    EXPECT_EQ(b.Min(), Vec3(-0.5f, -0.5f, -0.5f));
    EXPECT_EQ(b.Max(), Vec3(2.5f, 2.5f, 0.5f));
}

TEST(Rect, ContainsTakesLowEdgesAndLeavesHighEdges) {
    const Rect r(10, 20, 100, 50);
    struct Case { Vec2 p; bool inside; };
    const Case cases[] = {
        {{10, 20}, true}, {{60, 45}, true}, {{109.9f, 69.9f}, true},
        {{110, 45}, false}, {{60, 70}, false}, {{9.9f, 45}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(r.Min(), Vec2(10, 20));
    EXPECT_EQ(r.Max(), Vec2(110, 70));
    EXPECT_EQ(r.Center(), Vec2(60, 45));
}

TEST(Rect, NegativeSizeSortsCornersAndOverlapNeedsArea) {
    // The corners are 10 and 10 - 4 = 6 in x, 10 and 10 - 2 = 8 in y. Containment has to use the
    // sorted corners, or no point would fit.
    const Rect flipped(10, 10, -4, -2);
    EXPECT_EQ(flipped.Min(), Vec2(6, 8));
    EXPECT_EQ(flipped.Max(), Vec2(10, 10));
    EXPECT_TRUE(flipped.Contains({7, 9}));
    EXPECT_EQ(Rect::MinMax({1, 2}, {4, 6}), Rect(1, 2, 3, 4));
    EXPECT_TRUE(Rect(0, 0, 2, 2).Overlaps(Rect(1, 1, 2, 2)));
    EXPECT_FALSE(Rect(0, 0, 2, 2).Overlaps(Rect(2, 0, 2, 2)));  // shared edge only
}
