#pragma once

namespace stage {

// SIGTERM and SIGINT as a polite request to quit: the handler only raises a flag, and the frame
// loop and the automation's long waits look at it, so a stopped game saves and shuts down as on
// a normal quit in every mode, instead of dying mid-write or stepping on for minutes.
class StopSignals {
public:
    // Takes over both signals (SDL is told to leave them alone). Idempotent.
    static void Install();
    // Gives both signals their default action back.
    static void Uninstall();
    // A signal arrived since Install.
    static bool Received();
    // The number of the signal received, 0 when none.
    static int Signal();
    // Forgets a received signal (tests).
    static void Reset();
};

}  // namespace stage
