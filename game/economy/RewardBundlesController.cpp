/*
 * Hands out reward bundles from two lists: chapter gifts in rotation, driven by an index kept in
 * the preferences, and location gifts by direct lookup. TakeChapterBundle wraps the rotation so
 * that a reward id keeps its bundle until it is granted, while a direct call to
 * GetRewardBundleForChapter moves the turn on.
 */
#include "game/economy/RewardBundlesController.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/economy/RewardBundle.h"
#include "game/economy/RewardGrants.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"

namespace hog {

void RewardBundlesController::Describe(stage::Schema<RewardBundlesController>& s) {
    s.Field("_chaptersBundles", &RewardBundlesController::_chaptersBundles);
    s.Field("_metaGameBundles", &RewardBundlesController::_metaGameBundles);
}

void RewardBundlesController::Awake() {
    if (!stage::ClaimSingleInstance(Instance, this)) return;
    stage::World::MarkSurviving(GetObject());
}

void RewardBundlesController::SetBundles(std::vector<std::shared_ptr<RewardBundle>> chapters,
                                         std::vector<std::shared_ptr<RewardBundle>> metaGame) {
    _chaptersBundles = std::move(chapters);
    _metaGameBundles = std::move(metaGame);
}

std::shared_ptr<RewardBundle> RewardBundlesController::GetRewardBundleForChapter() {
    const int count = GetChapterBundlesCount();
    if (count == 0) {
        stage::Log::Write("REWARD", "no chapter bundles; the chapter gift gives nothing");
        return nullptr;
    }
    int index = GamePreferences::Get(PrefKeys::REWARD_INDEX);
    // A list shortened by an update, or a damaged store, starts the turn again from the first.
    if (index < 0 || index >= count) {
        stage::Log::Write("REWARD", "stored chapter gift index " + std::to_string(index) + " is outside the " +
                                        std::to_string(count) + " bundles; using 0");
        index = 0;
    }
    // The next index wraps at the end: with 3 bundles, 0, 1 and 2 lead to 1, 2 and 0.
    GamePreferences::Set(PrefKeys::REWARD_INDEX, index + 1 < count ? index + 1 : 0);
    return _chaptersBundles[size_t(index)];
}

std::shared_ptr<RewardBundle> RewardBundlesController::GetRewardBundleForMetaGame(int locationIndex) const {
    // Location 1 reads element 0, and an index of 0 is refused.
    if (locationIndex < 1 || locationIndex > GetMetaGameBundlesCount()) {
        stage::Log::Write("REWARD", "no meta bundle for location " + std::to_string(locationIndex));
        return nullptr;
    }
    return _metaGameBundles[size_t(locationIndex - 1)];
}

std::shared_ptr<RewardBundle> RewardBundlesController::TakeChapterBundle(std::string_view rewardId) {
    stage::PreferenceStore& store = GamePreferences::Store();
    if (RewardGrants::WasGranted(rewardId)) return nullptr;
    const int count = GetChapterBundlesCount();
    const int pending = store.GetInt(RewardGrants::PendingKey(rewardId), -1);
    // This reward took a bundle earlier but was not granted, for example because the box was left
    // unopened: it gets the same one and the turn does not move. An index beyond a shortened list
    // falls through and a new bundle is taken.
    if (pending >= 0 && pending < count) return _chaptersBundles[size_t(pending)];
    // The index taken and the reward that took it are stored together.
    stage::PreferenceStore::Batch batch(store);
    int taken = GamePreferences::Get(PrefKeys::REWARD_INDEX);
    // Repeats the range correction of GetRewardBundleForChapter, so the pending index matches the
    // bundle returned. The index must be read before that call, which moves it: with 3 bundles and
    // index 2, 2 is kept as pending and 0 becomes the next turn.
    if (taken < 0 || taken >= count) taken = 0;
    std::shared_ptr<RewardBundle> bundle = GetRewardBundleForChapter();
    if (bundle) store.SetInt(RewardGrants::PendingKey(rewardId), taken);
    batch.Commit();
    return bundle;
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::RewardBundlesController, "RewardBundlesController")
