#pragma once
#include "engine/math/Vector.h"

namespace stage {

// The game's scalar helpers: interpolation, clamping, stepping, smoothing and angle arithmetic.
// Angles are in degrees; read-backs land in [0, 360).
class Mathf {
public:
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float DEG_TO_RAD = PI / 180.0f;
    static constexpr float RAD_TO_DEG = 180.0f / PI;

    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);

    // a + (b − a)·t with t clamped to [0, 1].
    static float Lerp(float a, float b, float t);
    static Vec2 Lerp(Vec2 a, Vec2 b, float t);
    static Vec3 Lerp(Vec3 a, Vec3 b, float t);
    // Same without the clamp: t outside [0, 1] extrapolates.
    static float LerpUnclamped(float a, float b, float t);
    static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t);
    // Where value sits between a and b, clamped to [0, 1]; 0 when a equals b.
    static float InverseLerp(float a, float b, float value);
    // Interpolates along the shorter way round, so 350 → 10 passes through 0.
    static float LerpAngle(float a, float b, float t);

    // Steps from current towards target by at most maxDelta and never past it.
    static float MoveTowards(float current, float target, float maxDelta);
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);

    // from + (to − from)·(3t² − 2t³), t clamped to [0, 1].
    static float SmoothStep(float from, float to, float t);

    // Critically damped approach to target: velocity is kept by the caller between frames, and a
    // step that would cross the target lands on it with zero velocity. No speed limit.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
    // The same per axis, each axis with its own kept velocity.
    static Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime);

    // True when a and b differ by less than a millionth of the larger (or 1e-6 near zero).
    static bool Approximately(float a, float b);

    // t wrapped into [0, length) for a positive length (floor semantics: Repeat(−36, 360) is 324).
    static float Repeat(float t, float length);
    // An angle read back into [0, 360): −360 → 0, 360 → 0, −36 → 324, 725 → 5.
    static float NormalizeAngle(float degrees);
    // Remainder with the sign of the dividend (−36 % 360 stays −36); −360 % 360 is 0, never −0.
    static float Remainder(float dividend, float divisor);
    // Signed shortest difference target − current in degrees, in (−180, 180].
    static float DeltaAngle(float current, float target);

    // v turned counter-clockwise by degrees about the origin.
    static Vec2 Rotate(Vec2 v, float degrees);

    // Rounds with halves going to the even integer; floor and ceiling as named. Values past
    // the int range saturate and NaN reads as 0.
    static int RoundToInt(float value);
    static int FloorToInt(float value);
    static int CeilToInt(float value);
};

}  // namespace stage
