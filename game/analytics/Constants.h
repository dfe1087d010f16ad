#pragma once

namespace hog {

// Flags shared across the game's subsystems.
struct Constants {
    // The analytics service is ready: set once per run by the analytics start-up, never cleared.
    static inline bool sCanUseAnalytics = false;
};

}  // namespace hog
