#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

class RewardBundle;

// The authored lists of reward bundles: the chapter gifts, given in turn, and one bundle per
// meta location. One instance survives scene loads; a later one destroys its own object.
class RewardBundlesController : public stage::Component {
public:
    static void Describe(stage::Schema<RewardBundlesController>& s);

    static inline stage::Ref<RewardBundlesController> Instance;

    // The next chapter gift, advancing "REWARD_INDEX_PREF" (wrapping after the last bundle). A
    // stored index outside the list reads as 0; null with no chapter bundles.
    std::shared_ptr<RewardBundle> GetRewardBundleForChapter();
    // The bundle of a location counted from 1; null outside 1..count.
    std::shared_ptr<RewardBundle> GetRewardBundleForMetaGame(int locationIndex) const;

    // The chapter gift for one reward: the bundle this reward already took when it was shown
    // before (a replay after the game was left), otherwise the next one, remembered with the
    // index advance in one transaction. Null once the reward was granted, or with no bundles.
    std::shared_ptr<RewardBundle> TakeChapterBundle(std::string_view rewardId);

    int GetChapterBundlesCount() const { return int(_chaptersBundles.size()); }
    int GetMetaGameBundlesCount() const { return int(_metaGameBundles.size()); }
    void SetBundles(std::vector<std::shared_ptr<RewardBundle>> chapters,
                    std::vector<std::shared_ptr<RewardBundle>> metaGame);

protected:
    void Awake() override;

private:
    std::vector<std::shared_ptr<RewardBundle>> _chaptersBundles;
    std::vector<std::shared_ptr<RewardBundle>> _metaGameBundles;
};

}  // namespace hog
