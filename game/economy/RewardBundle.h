#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "game/flow/SharedTypes.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

using RewardItem = std::pair<RewardItemType, int32_t>;

// What one reward box gives: coins, magnifier hints, hourglass hints and energy. Authored as a
// data asset; the boxes show and grant only the kinds whose count is above zero.
class RewardBundle : public stage::DataAsset {
public:
    static void Describe(stage::Schema<RewardBundle>& s);

    // The kinds with a count above zero, always COIN, LUPE_HINT, TIME_HINT, ENERGY in that order.
    std::vector<RewardItem> GetRewards() const;

    // Made in code (tests, the seasonal gift's fixed coins).
    static std::shared_ptr<RewardBundle> Make(int32_t coins, int32_t magnifier, int32_t time, int32_t energy);

private:
    int32_t _coinsCount = 0;
    int32_t _magnifierCount = 0;
    int32_t _timeCount = 0;
    int32_t _energyCount = 0;
};

}  // namespace hog
