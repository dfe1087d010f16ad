/*
 * Advances the game clock by one cleaned-up frame step and restores its defaults.
 */
#include "engine/core/Time.h"

#include <cmath>

namespace stage {

void Time::BeginFrame(float rawDeltaSeconds) {
    // NaN, infinite, zero or negative input makes a zero-length frame, which still counts in
    // FrameCount.
    float dt = std::isfinite(rawDeltaSeconds) && rawDeltaSeconds > 0 ? rawDeltaSeconds : 0.0f;
    if (dt > sMaximumDeltaTime) dt = sMaximumDeltaTime;
    ++sFrameCount;
    sUnscaledDeltaTime = dt;
    sDeltaTime = dt * sTimeScale;
    sUnscaledTime += dt;
    sTime += double(sDeltaTime);
}

void Time::Reset() {
    sDeltaTime = 0;
    sUnscaledDeltaTime = 0;
    sTime = 0;
    sUnscaledTime = 0;
    sFrameCount = 0;
    sTimeScale = 1;
    sMaximumDeltaTime = 1.0f / 3.0f;
}

}  // namespace stage
