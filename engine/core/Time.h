#pragma once
#include <cstdint>

namespace stage {

// The game clock. Advanced only by the frame loop, so tests that step frames by hand see the
// same times on every run. Scaled and unscaled time advance equally unless the scale changes.
class Time {
public:
    // Scaled seconds of the current frame.
    static float DeltaTime() { return sDeltaTime; }
    static float UnscaledDeltaTime() { return sUnscaledDeltaTime; }
    // Seconds since start at the beginning of the current frame.
    static double TimeSinceStart() { return sTime; }
    static double UnscaledTimeSinceStart() { return sUnscaledTime; }
    static uint64_t FrameCount() { return sFrameCount; }

    static float TimeScale() { return sTimeScale; }
    static void SetTimeScale(float scale) { sTimeScale = scale < 0 ? 0 : scale; }
    // A frame longer than this (a hitch, a debugger pause) counts as this long.
    static float MaximumDeltaTime() { return sMaximumDeltaTime; }
    static void SetMaximumDeltaTime(float seconds) { sMaximumDeltaTime = seconds; }

    // Called by the frame loop at the start of each frame.
    static void BeginFrame(float rawDeltaSeconds);
    static void Reset();

private:
    static inline float sDeltaTime = 0;
    static inline float sUnscaledDeltaTime = 0;
    static inline double sTime = 0;
    static inline double sUnscaledTime = 0;
    static inline uint64_t sFrameCount = 0;
    static inline float sTimeScale = 1;
    static inline float sMaximumDeltaTime = 1.0f / 3.0f;
};

}  // namespace stage
