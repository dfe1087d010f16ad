/*
 * Turns a reward's identity into preference keys and pays its items into the wallet inside one
 * store batch. GrantOnce looks for the granted mark, adds the goods and writes the mark within
 * that batch, so a later call with the same identity stops at the mark. The mark is found only by
 * the identity's text, so the builders must keep giving the same string for the same reward.
 */
#include "game/economy/RewardGrants.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/economy/CurrenciesController.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"

namespace hog {

std::string RewardGrants::GrantedKey(std::string_view rewardId) {
    return PrefKeys::Global(std::string(PrefKeys::REWARD_GRANTED) + std::string(rewardId));
}

std::string RewardGrants::PendingKey(std::string_view rewardId) {
    return PrefKeys::Global(std::string(PrefKeys::REWARD_PENDING) + std::string(rewardId));
}

// No separator is added after the prefix: "p_" and chapter 3 give "p_chapter_gift_3".
std::string RewardGrants::ChapterGiftId(std::string_view packagePrefix, int chapterNumber) {
    return std::string(packagePrefix) + "chapter_gift_" + std::to_string(chapterNumber);
}

std::string RewardGrants::MetaRewardId(int locationIndex) { return "meta_reward_" + std::to_string(locationIndex); }

bool RewardGrants::WasGranted(std::string_view rewardId) { return GamePreferences::Store().HasKey(GrantedKey(rewardId)); }

RewardGrants::Result RewardGrants::GrantOnce(std::string_view rewardId, const std::vector<RewardItem>& items) {
    stage::PreferenceStore& store = GamePreferences::Store();
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    // Checked before the batch opens: no mark is written without a wallet, so a later call can
    // still pay the reward.
    if (!wallet) {
        stage::Log::Write("REWARD", "no wallet; " + std::string(rewardId) + " is not granted yet");
        return Result::NO_WALLET;
    }
    stage::PreferenceStore::Batch batch(store);
    if (store.HasKey(GrantedKey(rewardId))) {
        stage::Log::Write("REWARD", std::string(rewardId) + " was granted before; nothing is added");
        return Result::ALREADY_GRANTED;
    }
    for (const auto& [type, amount] : items) {
        // A zero or negative amount is skipped, so an item cannot take goods away.
        if (amount <= 0) continue;
        switch (type) {
            case RewardItemType::COIN: wallet->AddCoins(amount, false); break;
            case RewardItemType::LUPE_HINT: wallet->AddLupeHint(amount, false); break;
            case RewardItemType::TIME_HINT: wallet->AddTimeHint(amount, false); break;
            case RewardItemType::ENERGY: wallet->AddEnergy(amount, true, true); break;
        }
    }
    // The mark must be written before Commit, in the goods' own batch; stored apart, a stop
    // between the two could pay twice or lose the reward.
    store.SetInt(GrantedKey(rewardId), 1);
    if (!batch.Commit()) {
        stage::Log::Write("REWARD", std::string(rewardId) + " could not be stored");
        return Result::NOT_STORED;
    }
    return Result::GRANTED;
}

}  // namespace hog
