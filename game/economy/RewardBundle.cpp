/*
 * Holds four reward counts and turns them into a list of kind and amount pairs, which RewardBox
 * grants and then shows. The counts come from the asset's described fields or from Make.
 */
#include "game/economy/RewardBundle.h"

#include <memory>

#include "engine/assets/TypeRegistry.h"

namespace hog {

void RewardBundle::Describe(stage::Schema<RewardBundle>& s) {
    s.Field("_coinsCount", &RewardBundle::_coinsCount);
    s.Field("_magnifierCount", &RewardBundle::_magnifierCount);
    s.Field("_timeCount", &RewardBundle::_timeCount);
    s.Field("_energyCount", &RewardBundle::_energyCount);
}

std::vector<RewardItem> RewardBundle::GetRewards() const {
    std::vector<RewardItem> rewards;
    // The order here is the order in which RewardBox raises the items. Counts of 500, 0, 2, 0 give
    // COIN 500 and TIME_HINT 2; zero and negative counts are dropped.
    const RewardItem all[] = {{RewardItemType::COIN, _coinsCount},
                              {RewardItemType::LUPE_HINT, _magnifierCount},
                              {RewardItemType::TIME_HINT, _timeCount},
                              {RewardItemType::ENERGY, _energyCount}};
    for (const RewardItem& item : all) {
        if (item.second > 0) rewards.push_back(item);
    }
    return rewards;
}

std::shared_ptr<RewardBundle> RewardBundle::Make(int32_t coins, int32_t magnifier, int32_t time, int32_t energy) {
    auto bundle = std::make_shared<RewardBundle>();
    bundle->_coinsCount = coins;
    bundle->_magnifierCount = magnifier;
    bundle->_timeCount = time;
    bundle->_energyCount = energy;
    return bundle;
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::RewardBundle, "RewardBundle")
