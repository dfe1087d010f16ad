#include "game/minigames/identikit/PhotoPairs.h"

#include <cmath>

namespace hog {

namespace {

// Positions come from sums of floats; 0.3 apart must count however it was reached.
constexpr float SLACK = 1e-5f;

}  // namespace

bool PhotoPairs::PairInPlace(stage::Vec3 a, stage::Vec3 b) {
    return std::fabs(a.x - b.x) <= TOLERANCE + SLACK && std::fabs(a.y - b.y) <= TOLERANCE + SLACK;
}

int PhotoPairs::PairsInPlace(const std::vector<stage::Vec3>& positions) {
    int placed = 0;
    for (size_t k = 0; k + 1 < positions.size(); k += 2) {
        if (PairInPlace(positions[k], positions[k + 1])) ++placed;
    }
    return placed;
}

bool PhotoPairs::AllInPlace(const std::vector<stage::Vec3>& positions) {
    return PairsInPlace(positions) == int(positions.size() / 2);
}

}  // namespace hog
