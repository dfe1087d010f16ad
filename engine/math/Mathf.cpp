/*
 * Does scalar, vector and angle arithmetic without keeping any state; the velocity of SmoothDamp
 * belongs to the caller. Interpolations that limit t rely on Clamp01, and angle wrapping relies on
 * Repeat, which DeltaAngle and through it LerpAngle build on, so a change to either helper reaches
 * all of these. Conversions to int round first and then pass through one saturating cast.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace stage {

// NaN fails both comparisons and is returned unchanged.
float Mathf::Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Mathf::Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Mathf::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec2 Mathf::Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Mathf::Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
Vec3 Mathf::LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

float Mathf::InverseLerp(float a, float b, float value) {
    // Equal ends would divide by zero. Reversed ends work: from 10 to 0, the value 2 gives -8 /
    // -10 = 0.8.
    if (a == b) return 0;
    return Clamp01((value - a) / (b - a));
}

float Mathf::LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 350 + 20 * 0.5 = 360. Use
    // NormalizeAngle where [0, 360) is needed.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself once it is within reach prevents overshoot: from 9 towards 10 by
    // 3 gives exactly 10.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 Mathf::MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    const Vec3 toTarget = target - current;
    const float distance = toTarget.Length();
    // The zero test matters for a negative maxDistance, where the first test fails even at the
    // target and the division below would be 0 / 0.
    if (distance <= maxDistance || distance == 0) return target;
    return current + toTarget / distance * maxDistance;
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // At t 0.25 this gives 0.0625 * 2.5 = 0.15625, a slow start.
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

// From 0 to 10 at rest, with smoothTime 1 and deltaTime 0.5: omega is 2, x is 1, e is about 0.368,
// change and temp are both -10. The output is 10 - 20 * 0.368, about 2.63, and velocity becomes
// about 7.37.
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // A zero smooth time would divide by zero; the shortest usable time behaves as "snap".
    smoothTime = std::max(smoothTime, 0.0001f);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) for x of zero or more. It stays between 0 and 1 there, so a long frame
    // does not make the step blow up.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // Landing on or past the target stops there.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

Vec3 Mathf::SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

bool Mathf::Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    // The tolerance grows with the values: near 1000000 a difference of 0.5 still passes, while
    // below 1 it stays at 1e-6.
    return std::fabs(a - b) < std::max(1e-6f * scale, 1e-6f);
}

float Mathf::Repeat(float t, float length) {
    // Written as a negation so that a NaN length also returns 0.
    if (!(length > 0) || !std::isfinite(t)) return 0;
    float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length (a tiny negative t); that is the start of the range.
    if (r >= length || r < 0) r = 0;
    return r + 0.0f;
}

float Mathf::NormalizeAngle(float degrees) { return Repeat(degrees, 360.0f); }

float Mathf::Remainder(float dividend, float divisor) {
    // Adding +0 turns the −0 of an exact negative multiple into 0.
    return std::fmod(dividend, divisor) + 0.0f;
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20. Exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

Vec2 Mathf::Rotate(Vec2 v, float degrees) {
    const float rad = degrees * DEG_TO_RAD;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

namespace {

// Whole floats outside the int range saturate instead of overflowing; NaN reads as 0.
int ToIntSaturated(float whole) {
    if (std::isnan(whole)) return 0;
    // As a float this constant is 2147483648, one past the largest int, so >= is needed: casting
    // that value would be undefined.
    if (whole >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (whole <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

}  // namespace

// nearbyint follows the current rounding mode; halves go to even (2.5 to 2, 3.5 to 4) under the
// default one.
int Mathf::RoundToInt(float value) { return ToIntSaturated(std::nearbyint(value)); }
int Mathf::FloorToInt(float value) { return ToIntSaturated(std::floor(value)); }
int Mathf::CeilToInt(float value) { return ToIntSaturated(std::ceil(value)); }

}  // namespace stage
