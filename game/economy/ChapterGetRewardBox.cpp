/*
 * Supplies the two chapter-specific parts of a RewardBox: the id of the gift and the bundle to
 * show. Both the taking of a bundle and the check for an earlier grant use the same id.
 */
#include "game/economy/ChapterGetRewardBox.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/economy/RewardBundlesController.h"
#include "game/economy/RewardGrants.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"

namespace hog {

void ChapterGetRewardBox::Describe(stage::Schema<ChapterGetRewardBox>& s) { s.Base<RewardBox>(); }

std::string ChapterGetRewardBox::RewardId() const {
    // Without a current package the prefix is empty, and without the level loader the chapter is
    // 0, so an id is still built.
    const PackageInfo* package = PackagesController::Instance ? PackagesController::Instance->GetCurrentPackage().get()
                                                              : nullptr;
    const LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
    return RewardGrants::ChapterGiftId(package ? package->GetPrefPrefix() : "", flow ? flow->GetChapterNumber() : 0);
}

std::shared_ptr<RewardBundle> ChapterGetRewardBox::InitRewardBundle() {
    RewardBundlesController* bundles = RewardBundlesController::Instance.Get();
    if (!bundles) {
        stage::Log::Write("REWARD", "no reward bundles; the chapter gift is not shown");
        return nullptr;
    }
    const std::string id = RewardId();
    std::shared_ptr<RewardBundle> bundle = bundles->TakeChapterBundle(id);
    // A null bundle is returned either way; the log only tells a gift already given apart from
    // other reasons.
    if (!bundle && RewardGrants::WasGranted(id)) stage::Log::Write("REWARD", id + " was given before; the box is not shown");
    return bundle;
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ChapterGetRewardBox, "ChapterGetRewardBox")
