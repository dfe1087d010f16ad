#pragma once
#include <functional>

#include "engine/core/FramePhase.h"

namespace stage {

// Runs one frame at a time in the fixed phase order. Subsystems (window events, input, UI layout,
// rendering, web transfers, scene activation) plug into their phase with hooks, so the core knows
// nothing of them. The same loop drives the window build and deterministic headless runs.
class FrameLoop {
public:
    using Hook = std::function<void()>;
    // Hooks of one phase run in the order they were added, around the core work of that phase:
    // before it for platform events and input, after it for cleanup.
    static int AddHook(FramePhase phase, Hook hook);
    static void RemoveHook(int id);

    // One frame with this raw frame time (clamped to the maximum frame time).
    static void Step(float deltaSeconds);
    // Frames of `frameSeconds` until `seconds` of game time have passed.
    static void Advance(double seconds, float frameSeconds);
    // Frames until the predicate holds (checked before each frame) or `maxFrames` ran;
    // returns whether it held.
    static bool RunUntil(const std::function<bool()>& predicate, int maxFrames, float frameSeconds);

    static FramePhase CurrentPhase() { return sPhase; }
    static bool InFrame() { return sPhase != FramePhase::IDLE; }

    // Stops every routine, destroys every object, clears hooks and resets the clock.
    static void ResetForTests();

private:
    static void RunHooks(FramePhase phase);
    static inline FramePhase sPhase = FramePhase::IDLE;
};

}  // namespace stage
