#pragma once

namespace stage {

// Whether the screen may dim and lock while the game runs. The game keeps it awake during play;
// the choice is remembered and applied again whenever the video output (re)starts.
class ScreenSleep {
public:
    static void SetNeverSleep(bool neverSleep);
    static bool IsNeverSleep() { return sNeverSleep; }
    // Applies the remembered choice to the running video output (the launcher calls it after
    // the backend opens). Without video there is nothing to apply.
    static void Apply();
    // Whether the system's screen saver is allowed right now (false without video).
    static bool IsScreenSaverAllowed();

private:
    static inline bool sNeverSleep = false;
};

}  // namespace stage
