#pragma once

namespace stage {

// The phases of one frame, in the order they run.
enum class FramePhase {
    IDLE,              // between frames (tests, loading code outside the loop)
    PLATFORM_EVENTS,   // window and lifecycle events, main-thread queue, web transfers
    START,             // Start of components that became active
    INPUT,             // collider pointer events, then UI pointer events
    UPDATE,
    ROUTINES,          // waits for a frame, seconds, a condition or an operation
    LATE_UPDATE,
    LAYOUT,            // UI layout
    RENDER,
    END_OF_FRAME,      // routines waiting for the end of the frame
    CLEANUP,           // deferred destroys, then a finished scene load is activated
};

}  // namespace stage
