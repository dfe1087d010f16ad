/*
 * Presents the victory reward: each enabling sets the animation's skin and the star, while Start
 * asks the episode to convert its time and launches the count-up of the coin figure. The coins
 * field is the figure on show; AddCoins raises it, SetTotalAddedCoins replaces it, and both redraw
 * the label through ShowCoins. CountUpCoins changes only this display and the icon's scale,
 * leaving the conversion itself to the episode. GetRewardButtonClicked closes the dialog and moves
 * on to the next screen.
 */
#include "game/episode/EpisodeCompletedDialog.h"

#include <algorithm>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/assets/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/episode/IEpisodeEnd.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/ProgressManager.h"
#include "game/menus/DialogsController.h"

namespace hog {

namespace {

// A missing image is skipped, so the coins still count up when no icon is set.
void SetScale(const stage::Ref<stage::UiImage>& image, stage::Vec3 scale) {
    if (stage::UiImage* i = image.Get()) i->GetTransform().SetLocalScale(scale);
}

}  // namespace

void EpisodeCompletedDialog::Describe(stage::Schema<EpisodeCompletedDialog>& s) {
    s.Field("coinsCount", &EpisodeCompletedDialog::coinsCount);
    s.Field("_victoryAnimation", &EpisodeCompletedDialog::_victoryAnimation);
    s.Field("_starsReward", &EpisodeCompletedDialog::_starsReward);
    s.Field("coins", &EpisodeCompletedDialog::coins);
    s.Field("CoinsImage", &EpisodeCompletedDialog::CoinsImage);
    s.Method("AddCoins", &EpisodeCompletedDialog::AddCoins);
    s.Method("SetTotalAddedCoins", &EpisodeCompletedDialog::SetTotalAddedCoins);
    s.Method("GetRewardButtonClicked", &EpisodeCompletedDialog::GetRewardButtonClicked);
}

void EpisodeCompletedDialog::OnEnable() {
    if (stage::SkeletonGraphic* animation = _victoryAnimation.Get()) {
        // A language without a skin is only logged; the dialog carries on with the setup pose.
        if (!animation->SetSkin(ProgressManager::GetLanguage())) {
            stage::Log::Write("VICTORY", "the victory animation has no skin for '" + ProgressManager::GetLanguage() + "'");
        }
        animation->SetToSetupPose();
    }
    if (stage::Object* star = _starsReward.Get()) {
        const IEpisodeEnd* episode = stage::World::FindObjectOfType<IEpisodeEnd>();
        if (!episode) stage::Log::Write("VICTORY", "no episode to ask about the star; the star is hidden");
        star->SetActive(episode && episode->GetStarGranted());
    }
}

void EpisodeCompletedDialog::Start() {
    ShowCoins();
    IEpisodeEnd* episode = stage::World::FindObjectOfType<IEpisodeEnd>();
    int remaining = 0;
    if (episode) {
        episode->ConvertTimeToCoins();
        // The time is read once and passed on by value, so a timer running down during the
        // animation cannot alter the total. A negative time counts as 0, which keeps the bonus
        // from going below zero.
        if (episode->HasTimer()) remaining = std::max(0, episode->GetRemainingTime());
    } else {
        stage::Log::Write("VICTORY", "no episode timer; the coins count up to the base reward");
    }
    // An episode without a timer granted the base reward, and the count-up ends there too.
    StartRoutine(CountUpCoins(remaining));
}

void EpisodeCompletedDialog::AddCoins(int count) {
    coins += count;
    ShowCoins();
}

void EpisodeCompletedDialog::SetTotalAddedCoins(int count) {
    // The count excludes the base reward and replaces whatever the pulses had added: 12 gives 12 +
    // 25 = 37.
    coins = count + BASE_REWARD;
    ShowCoins();
}

void EpisodeCompletedDialog::GetRewardButtonClicked() {
    // Once: a second tap while the packages screen loads asks for nothing more.
    if (_rewardTaken) return;
    _rewardTaken = true;
    // Closing the dialog is optional here: without a dialog manager the packages screen is still
    // loaded.
    if (DialogsController* dialogs = stage::World::FindObjectOfType<DialogsController>()) dialogs->OnDisableDialog();
    if (LevelLoaderManager* flow = LevelLoaderManager::Instance.Get()) {
        flow->LoadPackagesScreen();
    } else {
        stage::Log::Write("VICTORY", "no scene flow; the packages screen is not loaded");
    }
}

void EpisodeCompletedDialog::ShowCoins() {
    if (stage::Text* text = coinsCount.Get()) text->SetText("+" + stage::NumberFormat::ToDecimal(coins));
}

// Three pulses of the coin icon; the first two add a third of the bonus (with five more), the
// last sets the figure to exactly the coins the episode granted.
stage::Routine EpisodeCompletedDialog::CountUpCoins(int remainingSeconds) {
    const int bonus = remainingSeconds / SECONDS_PER_BONUS_COIN;
    // With 125 seconds left the bonus is 12 and a pulse adds (12 + 5) / 3 = 5, so the label runs
    // 20, 25, 30 and ends at 37. With no time left a pulse adds 1: 20, 21, 22, then 25. Integer
    // division loses the remainder, which is why the last pulse sets the total instead of adding.
    const int pulseCoins = (bonus + PULSE_BONUS) / 3;
    co_await stage::Wait(COUNT_UP_DELAY);
    // The resting scale is read once, before any pulse, so all three grow from and return to the
    // same size; a scale of 1 peaks at 1.15.
    const stage::Vec3 rest = CoinsImage ? CoinsImage->GetTransform().GetLocalScale() : stage::Vec3{1, 1, 1};
    const stage::Vec3 top{rest.x + PULSE_GROWTH, rest.y + PULSE_GROWTH, rest.z + PULSE_GROWTH};
    for (int pulse = 0; pulse < 3; ++pulse) {
        // Only the first pulse grows smoothly; the others start at the top.
        if (pulse == 0) {
            for (float elapsed = 0; elapsed < PULSE_SECONDS; elapsed += stage::Time::DeltaTime()) {
                const float t = elapsed / PULSE_SECONDS;
                SetScale(CoinsImage, {rest.x + PULSE_GROWTH * t, rest.y + PULSE_GROWTH * t, rest.z + PULSE_GROWTH * t});
                co_await stage::NextFrame();
            }
        }
        SetScale(CoinsImage, top);
        if (pulse < 2) {
            AddCoins(pulseCoins);
        } else {
            SetTotalAddedCoins(bonus);
        }
        co_await stage::NextFrame();
        for (float elapsed = 0; elapsed < PULSE_SECONDS; elapsed += stage::Time::DeltaTime()) {
            const float t = elapsed / PULSE_SECONDS;
            SetScale(CoinsImage, {top.x - PULSE_GROWTH * t, top.y - PULSE_GROWTH * t, top.z - PULSE_GROWTH * t});
            co_await stage::NextFrame();
        }
        // The loop stops once the pulse time is used up, without drawing the final step, so the
        // exact resting scale is set here. Otherwise the icon would stay slightly enlarged.
        SetScale(CoinsImage, rest);
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::EpisodeCompletedDialog, "EpisodeCompletedDialog")
