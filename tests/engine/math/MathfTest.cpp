/*
 * Compares the scalar, vector and angle helpers with values worked out by hand, mostly from small
 * tables. Much of the weight lies on the edges: factors outside 0 to 1, equal ends, negative zero,
 * NaN and values too large for an int. SmoothDamp also carries state, as it reads and updates the
 * velocity passed by the caller, so its tests follow that velocity from call to call.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>

using stage::Mathf;
using stage::Vec2;
using stage::Vec3;

TEST(Mathf, LerpClampsTAndUnclampedExtrapolates) {
    struct Case { float t; float clamped; float unclamped; };
    // With ends 10 and 30, a factor of 1.5 gives 10 + 20 × 1.5 = 40 unclamped but stops at 30 when
    // clamped.
    const Case cases[] = {
        {0, 10, 10}, {0.25f, 15, 15}, {1, 30, 30}, {1.5f, 30, 40}, {-1, 10, -10},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::Lerp(10, 30, c.t), c.clamped) << c.t;
        EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 30, c.t), c.unclamped) << c.t;
    }
    EXPECT_EQ(Mathf::Lerp(Vec3(0, 0, 0), Vec3(2, 4, 6), 2), Vec3(2, 4, 6));
    EXPECT_EQ(Mathf::LerpUnclamped(Vec3(0, 0, 0), Vec3(2, 4, 6), 2), Vec3(4, 8, 12));
}

TEST(Mathf, InverseLerpClampsAndHandlesEqualEnds) {
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 30, 15), 0.25f);
    // Reversed ends work as well: (15 - 30) / (10 - 30) = 0.75.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(30, 10, 15), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 30, 50), 1);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 30, 0), 0);
    // Equal ends would divide by zero, so the result is defined as 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 7), 0);
}

TEST(Mathf, ClampFamily) {
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.5f, 0.0f, 3.0f), 3);
    EXPECT_FLOAT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0);
    EXPECT_EQ(Mathf::Clamp(7, 1, 7), 7);
    EXPECT_EQ(Mathf::Clamp(-7, 1, 7), 1);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.01f), 1);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(0.3f), 0.3f);
}

TEST(Mathf, MoveTowardsStepsByAtMostMaxAndNeverPasses) {
    struct Case { float current; float target; float step; float expected; };
    const Case cases[] = {
        {0, 10, 3, 3}, {9, 10, 3, 10}, {10, 0, 4, 6}, {1, 0, 4, 0}, {5, 5, 1, 5},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.step), c.expected);
    }
    // The vector form limits the length of the step, not each axis: the distance is 5, so a step
    // of 2 covers 2/5 of (3, 4).
    EXPECT_EQ(Mathf::MoveTowards(Vec3(0, 0, 0), Vec3(3, 4, 0), 2), Vec3(1.2f, 1.6f, 0));  // along the line
    EXPECT_EQ(Mathf::MoveTowards(Vec3(0, 0, 0), Vec3(3, 4, 0), 5), Vec3(3, 4, 0));
    // Zero distance must return the target without dividing by it, or the result would be NaN.
    EXPECT_EQ(Mathf::MoveTowards(Vec3(1, 1, 1), Vec3(1, 1, 1), 0), Vec3(1, 1, 1));
}

TEST(Mathf, SmoothStepFollowsTheCubicAndClamps) {
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, t), 3 * t * t - 2 * t * t * t) << t;
    }
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(10, 20, 0.5f), 15);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(10, 20, 2), 20);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(10, 20, -2), 10);
}

TEST(Mathf, SmoothDampMatchesTheDampedStepByHand) {
    // One step from 0 to 1 with T = 0.05, dt = 0.02, v = 0, written out independently.
    const double omega = 2.0 / 0.05;
    // Here x is 0.8 and e about 0.449, so the step should end near 0.192 with a velocity near
    // 14.37. Doubles keep the reference's own rounding well below the tolerances.
    const double x = omega * 0.02;
    const double e = 1.0 / (1.0 + x + 0.48 * x * x + 0.235 * x * x * x);
    const double change = -1.0;
    const double temp = (0.0 + omega * change) * 0.02;
    const double expectedV = (0.0 - omega * temp) * e;
    const double expectedOut = 1.0 + (change + temp) * e;

    float v = 0;
    const float out = Mathf::SmoothDamp(0, 1, v, 0.05f, 0.02f);
    EXPECT_NEAR(out, expectedOut, 1e-5);
    EXPECT_NEAR(v, expectedV, 1e-4);
    EXPECT_GT(out, 0);
    EXPECT_LT(out, 1);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershootInBothDirections) {
    for (float target : {1.0f, -3.0f}) {
        float current = 0;
        float v = 0;
        float previousDistance = std::fabs(target);
        // At 60 frames a second this is 2 s, forty times the smoothing time, so the value has
        // ample time to settle. Position and velocity both carry over from frame to frame.
        for (int frame = 0; frame < 120; ++frame) {
            current = Mathf::SmoothDamp(current, target, v, 0.05f, 1.0f / 60);
            const float distance = std::fabs(target - current);
            // Never crosses the target and never moves away from it.
            if (target > 0) EXPECT_LE(current, target);
            else EXPECT_GE(current, target);
            EXPECT_LE(distance, previousDistance);
            previousDistance = distance;
        }
        EXPECT_NEAR(current, target, 1e-4f);
    }
}

TEST(Mathf, SmoothDampKeepsVelocityBetweenCallsAndStopsAtTheTarget) {
    // With velocity carried over, the second step goes further than a fresh start from the same place.
    float v = 0;
    const float first = Mathf::SmoothDamp(0, 10, v, 0.3f, 0.02f);
    EXPECT_GT(v, 0);
    // Works on a copy, so both second steps start from the same place and differ in velocity
    // alone.
    float carried = v;
    const float second = Mathf::SmoothDamp(first, 10, carried, 0.3f, 0.02f);
    float fresh = 0;
    const float restarted = Mathf::SmoothDamp(first, 10, fresh, 0.3f, 0.02f);
    EXPECT_GT(second, restarted);

    // A big velocity towards the target that would carry past it lands on it and zeroes velocity.
    float fast = 1000;
    // At 1000 units per second one step of 0.02 s would cover about 20 units with 0.1 left to go.
    // Clearing the velocity keeps the next call from shooting past.
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(9.9f, 10, fast, 0.3f, 0.02f), 10);
    EXPECT_FLOAT_EQ(fast, 0);

    // Already there at rest: stays.
    float still = 0;
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(10, 10, still, 0.3f, 0.02f), 10);
    EXPECT_FLOAT_EQ(still, 0);
}

TEST(Mathf, SmoothDampVectorWorksPerAxisWithOwnVelocities) {
    Vec3 v(0, 0, 0);
    // The three axes rise, rest and fall, so a velocity shared between them would show up against
    // the separate scalar runs below.
    const Vec3 out = Mathf::SmoothDamp(Vec3(0, 5, 2), Vec3(1, 5, -2), v, 0.05f, 0.02f);
    float vx = 0;
    float vz = 0;
    EXPECT_FLOAT_EQ(out.x, Mathf::SmoothDamp(0, 1, vx, 0.05f, 0.02f));
    EXPECT_FLOAT_EQ(out.y, 5);
    EXPECT_FLOAT_EQ(out.z, Mathf::SmoothDamp(2, -2, vz, 0.05f, 0.02f));
    EXPECT_FLOAT_EQ(v.x, vx);
    EXPECT_FLOAT_EQ(v.y, 0);
    EXPECT_FLOAT_EQ(v.z, vz);
}

TEST(Mathf, AngleReadBackLandsInZeroTo360) {
    struct Case { float in; float out; };
    const Case cases[] = {
        {-360, 0}, {360, 0}, {-36, 324}, {725, 5}, {0, 0}, {359.5f, 359.5f}, {-720, 0}, {-1e-6f, 0},
    };
    for (const auto& c : cases) {
        // The tiny negative angle is the hard one: adding 360 to -1e-6 rounds to exactly 360 in a
        // float, which is outside the range and must become 0.
        const float r = Mathf::NormalizeAngle(c.in);
        EXPECT_NEAR(r, c.out, 1e-4f) << c.in;
        EXPECT_GE(r, 0.0f) << c.in;
        EXPECT_LT(r, 360.0f) << c.in;
        // Negative zero passes the range checks, as it equals 0, so the sign bit is tested
        // separately.
        EXPECT_FALSE(std::signbit(r)) << c.in;
    }
    EXPECT_FLOAT_EQ(Mathf::NormalizeAngle(NAN), 0);
}

TEST(Mathf, RemainderKeepsTheDividendsSign) {
    struct Case { float a; float b; float r; };
    const Case cases[] = {
        {-36, 360, -36}, {-360, 360, 0}, {396, 360, 36}, {-396, 360, -36}, {7, -3, 1}, {-7, 3, -1},
    };
    for (const auto& c : cases) {
        // The sign follows the first operand, as with std::fmod: -396 leaves -36, and 7 with -3
        // leaves 1. Plain fmod would give -0 for -360, which the float comparison accepts, hence
        // the sign check.
        const float r = Mathf::Remainder(c.a, c.b);
        EXPECT_FLOAT_EQ(r, c.r) << c.a << " % " << c.b;
        if (c.r == 0) {
            EXPECT_FALSE(std::signbit(r)) << "no -0 for " << c.a;
        }
    }
    // The ring rule: a remainder of 0 reads as the identity rotation after read-back.
    EXPECT_FLOAT_EQ(Mathf::NormalizeAngle(Mathf::Remainder(-360, 360)), 0);
    EXPECT_FLOAT_EQ(Mathf::NormalizeAngle(Mathf::Remainder(-36, 360)), 324);
}

TEST(Mathf, DeltaAngleTakesTheShortWayRound) {
    struct Case { float from; float to; float delta; };
    const Case cases[] = {
        {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, 181, -179}, {720, 30, 30}, {90, 90, 0},
    };
    // Results lie above -180 and up to 180: a half turn stays at 180, while 181 becomes 181 - 360
    // = -179.
    for (const auto& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << "->" << c.to;
    // Halfway along the short way from 350 to 10 is 350 + 10 = 360, which reads back as 0; a plain
    // lerp would give 180.
    EXPECT_NEAR(Mathf::NormalizeAngle(Mathf::LerpAngle(350, 10, 0.5f)), 0, 1e-4f);
}

TEST(Mathf, ApproximatelyIsRelativeWithAFloorNearZero) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    // The gap of 0.05 is large in itself but only 5e-7 of the value, so the tolerance must grow
    // with size. Near zero a relative tolerance would shrink to nothing, which is why a floor is
    // needed.
    EXPECT_TRUE(Mathf::Approximately(100000.0f, 100000.05f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-5f));
}

TEST(Mathf, RotateTurnsCounterClockwise) {
    EXPECT_EQ(Mathf::Rotate({1, 0}, 90), Vec2(0, 1));
    EXPECT_EQ(Mathf::Rotate({1, 0}, -90), Vec2(0, -1));
    EXPECT_EQ(Mathf::Rotate({2, 3}, 180), Vec2(-2, -3));
    EXPECT_EQ(Mathf::Rotate({2, 3}, 360), Vec2(2, 3));
}

TEST(Mathf, RoundingToIntsSaturates) {
    // Halves go to the even neighbour: 2.5 falls to 2 and 3.5 rises to 4.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.6f), -3);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(0.01f), 1);
    // Converting a float outside the int range is undefined in C++, so the value must be limited
    // before the cast. NaN has no nearest int and gives 0.
    EXPECT_EQ(Mathf::CeilToInt(1e20f), 2147483647);
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), -2147483647 - 1);
    EXPECT_EQ(Mathf::RoundToInt(NAN), 0);
}
