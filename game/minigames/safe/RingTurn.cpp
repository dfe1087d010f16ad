#include "game/minigames/safe/RingTurn.h"

namespace hog {

int RingTurn::TapsToUpright(int angle) {
    int taps = 0;
    // A start angle off the 36-degree grid never comes upright.
    while (!IsUpright(angle) && taps <= 360 / STEP) {
        angle = Next(angle);
        ++taps;
    }
    return IsUpright(angle) ? taps : -1;
}

bool RingTurn::AllUpright(const std::array<int, RING_COUNT>& angles) {
    for (int angle : angles) {
        if (!IsUpright(angle)) return false;
    }
    return true;
}

}  // namespace hog
