#pragma once
#include <array>

namespace hog {

// The rules of the safe's picture rings without their pictures: each tap turns a ring a tenth
// of a turn clockwise, and the safe opens when every ring stands upright again. Angles are
// whole degrees, so "upright" is exact.
class RingTurn {
public:
    static constexpr int STEP = 36;
    static constexpr int RING_COUNT = 3;

    // The angle after one tap: 36 degrees less, the remainder of 360 keeping the sign of the
    // angle (-36 stays -36; -360 comes back to 0).
    static int Next(int angle) { return (angle - STEP) % 360; }
    static bool IsUpright(int angle) { return angle % 360 == 0; }
    // How many taps bring a ring at this angle upright.
    static int TapsToUpright(int angle);

    static bool AllUpright(const std::array<int, RING_COUNT>& angles);
};

}  // namespace hog
