#pragma once
#include <vector>

#include "engine/math/Vector.h"

namespace hog {

// The rule of the identikit without its pictures: the parts are taken in pairs (entries 0 and 1,
// 2 and 3, ...) and the face is complete when each pair lies together, within 0.3 units on
// each axis. A last entry without its partner is not looked at.
class PhotoPairs {
public:
    static constexpr float TOLERANCE = 0.3f;

    static bool PairInPlace(stage::Vec3 a, stage::Vec3 b);
    static bool AllInPlace(const std::vector<stage::Vec3>& positions);
    // How many pairs lie together (for a progress read-out).
    static int PairsInPlace(const std::vector<stage::Vec3>& positions);
};

}  // namespace hog
