#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/economy/RewardBundle.h"

namespace hog {

// Gives a reward's goods through the wallet exactly once. Every reward has a stable identity
// (the chapter gift of one chapter of one package, a meta location's reward, the seasonal gift);
// its goods and the mark that it was given are stored in one transaction, so a game killed at
// any moment has either granted the whole reward and knows it, or granted nothing and may give
// it when the reward is shown again.
class RewardGrants {
public:
    enum class Result {
        GRANTED,          // the goods are in the wallet and on disk
        ALREADY_GRANTED,  // this reward was given before: nothing added
        NO_WALLET,        // nothing added; the reward stays to be given
        NOT_STORED,       // the store refused the transaction: nothing is on disk
    };

    // Coins (no panel refresh), magnifier hints, hourglass hints (no refresh), then energy
    // (overloading the bar, with refresh), in the bundle's order.
    static Result GrantOnce(std::string_view rewardId, const std::vector<RewardItem>& items);
    static bool WasGranted(std::string_view rewardId);

    // The identities of the three boxes' rewards.
    static std::string ChapterGiftId(std::string_view packagePrefix, int chapterNumber);
    static std::string MetaRewardId(int locationIndex);
    static constexpr std::string_view SEASONAL_GIFT_ID = "christmas_gift";

    static std::string GrantedKey(std::string_view rewardId);
    static std::string PendingKey(std::string_view rewardId);
};

}  // namespace hog
