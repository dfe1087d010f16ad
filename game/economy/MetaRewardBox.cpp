/*
 * Supplies the location-specific parts of the gift box run by RewardBox: a bundle looked up by
 * location index, the identity it is granted under, and the actions that let the unlock sequence
 * continue. The index and the actions must be set before the object is enabled, since the base
 * asks for the bundle at once in OnEnable.
 */
#include "game/economy/MetaRewardBox.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/economy/RewardBundlesController.h"
#include "game/economy/RewardGrants.h"
#include "game/sound/SFXMetaGameSounds.h"

namespace hog {

void MetaRewardBox::Describe(stage::Schema<MetaRewardBox>& s) {
    s.Base<RewardBox>();
    s.Field("_locationIndex", &MetaRewardBox::_locationIndex);
}

std::string MetaRewardBox::RewardId() const { return RewardGrants::MetaRewardId(_locationIndex); }

std::shared_ptr<RewardBundle> MetaRewardBox::InitRewardBundle() {
    const RewardBundlesController* bundles = RewardBundlesController::Instance.Get();
    if (!bundles) {
        stage::Log::Write("REWARD", "no reward bundles; the location reward is skipped");
        return nullptr;
    }
    // The base later passes the same id to GrantOnce, so a location already paid ends here and the
    // null leads to NothingToGive.
    if (RewardGrants::WasGranted(RewardId())) {
        stage::Log::Write("REWARD", RewardId() + " was given before; the box is skipped");
        return nullptr;
    }
    return bundles->GetRewardBundleForMetaGame(_locationIndex);
}

void MetaRewardBox::PlayIntroSound() {
    if (auto* sounds = stage::World::FindObjectOfType<SFXMetaGameSounds>()) sounds->PlayRewardIntroSound();
}

void MetaRewardBox::GiftAppearAnimationEnded() {
    if (_onAppeared) {
        // A copy runs, so the action may replace _onAppeared while it is executing.
        const std::function<void()> action = _onAppeared;
        action();
    }
}

void MetaRewardBox::NothingToGive() {
    // The unlock sequence goes on without the box.
    if (OnComplete) {
        const std::function<void()> action = OnComplete;
        action();
    }
    HideBox();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::MetaRewardBox, "MetaRewardBox")
