/*
 * Runs the offer to skip a minigame: a timed button fill, then payment in coins or by a rewarded
 * advertisement. Start launches the Fill routine, which swaps the disabled button for the active
 * one once the wait is over. Both payment paths end in HideSkip, which stops the fill, hides the
 * buttons and closes the dialog through DialogsController; a payment that does not go through
 * returns before that. The shared state is fillRoutine, which tells whether a fill is running and
 * is the handle used to stop it.
 */
#include "game/episode/SkipMinigameDialog.h"

#include <algorithm>

#include "engine/assets/Schema.h"
#include "engine/core/Log.h"
#include "game/flow/GamePreferences.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/economy/CurrenciesController.h"
#include "game/economy/WalletReadouts.h"
#include "game/episode/EpisodeEndActions.h"
#include "game/episode/IEpisodeEnd.h"
#include "game/episode/IRewardedSkipAd.h"
#include "game/menus/DialogsController.h"

namespace hog {

namespace {

// An empty handle is skipped, so either button may be left unset in the configuration.
void SetShown(const stage::Ref<stage::Object>& object, bool shown) {
    if (stage::Object* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void SkipMinigameDialog::Describe(stage::Schema<SkipMinigameDialog>& s) {
    s.Field("disabledSkipButton", &SkipMinigameDialog::disabledSkipButton);
    s.Field("activeSkipButton", &SkipMinigameDialog::activeSkipButton);
    s.Field("skipButtonFill", &SkipMinigameDialog::skipButtonFill);
    s.Field("coinsText", &SkipMinigameDialog::coinsText);
    s.Field("secondsForLoadSkipButton", &SkipMinigameDialog::secondsForLoadSkipButton);
    s.Method("UpdateCoinsPanelInfo", &SkipMinigameDialog::UpdateCoinsPanelInfo);
    s.Method("StartFillAnimation", &SkipMinigameDialog::StartFillAnimation);
    s.Method("HideButtons", &SkipMinigameDialog::HideButtons);
    s.Method("SkipMinigameWithAd", &SkipMinigameDialog::SkipMinigameWithAd);
    s.Method("SkipMinigameWithCoins", &SkipMinigameDialog::SkipMinigameWithCoins);
    s.Method("ShowOffer", &SkipMinigameDialog::ShowOffer);
}

void SkipMinigameDialog::Start() {
    StartFillAnimation();
    UpdateCoinsPanelInfo();
}

void SkipMinigameDialog::UpdateCoinsPanelInfo() { ShowCoins(coinsText.Get()); }

bool SkipMinigameDialog::IsFilling() const { return stage::RoutineScheduler::IsRunning(fillRoutine); }

void SkipMinigameDialog::StartFillAnimation() {
    // Stopping the earlier routine keeps one fill at a time; two would both write the fill amount
    // and both swap the buttons.
    if (IsFilling()) StopRoutine(fillRoutine);
    if (!IsActiveAndEnabled()) {
        stage::Log::Write("SKIP", "the skip dialog is hidden; its button does not fill");
        return;
    }
    fillRoutine = StartRoutine(Fill());
}

stage::Routine SkipMinigameDialog::Fill() {
    const float wait = secondsForLoadSkipButton;
    float elapsed = 0;
    while (true) {
        // A wait of zero or less gives a full button at once.
        const float amount = wait > 0 ? std::min(elapsed / wait, 1.0f) : 1.0f;
        if (stage::UiImage* fill = skipButtonFill.Get()) fill->SetFillAmount(amount);
        // The test is strict, so the loop ends on the first frame past the wait. With a wait of
        // 20, 5 seconds give an amount of 0.25; at exactly 20 the button is full, yet one more
        // frame passes before the swap.
        if (elapsed > wait) break;
        co_await stage::NextFrame();
        elapsed += stage::Time::DeltaTime();
    }
    SetShown(disabledSkipButton, false);
    SetShown(activeSkipButton, true);
}

void SkipMinigameDialog::HideButtons() {
    if (IsFilling()) StopRoutine(fillRoutine);
    SetShown(disabledSkipButton, false);
}

void SkipMinigameDialog::ShowOffer(int visible) {
    if (DialogsController* dialogs = stage::World::FindObjectOfType<DialogsController>()) {
        dialogs->ShowSkipMinigameDialog(visible != 0);
    } else {
        stage::Log::Write("SKIP", "no dialog manager; the skip offer is not shown");
    }
}

void SkipMinigameDialog::SkipMinigameWithCoins() {
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    if (!wallet) {
        stage::Log::Write("SKIP", "no wallet; the minigame cannot be bought off");
        return;
    }
    // With a price of 500, 499 coins open the market and 500 go on. This comes before the episode
    // lookup, so a short wallet leads to the market even when no episode is found.
    if (wallet->GetCoinsCount() < SKIP_PRICE) {
        EpisodeEndActions::OpenMarketInCoinsTab();
        return;
    }
    // The coins are taken only when there is a minigame to skip.
    IEpisodeEnd* episode = stage::World::FindObjectOfType<IEpisodeEnd>();
    if (!episode) {
        stage::Log::Write("SKIP", "no episode to skip the minigame of; the coins are kept");
        return;
    }
    // The price and what it buys are stored together.
    stage::PreferenceStore::Batch purchase(GamePreferences::Store());
    // A refusal here ends the purchase before the minigame is skipped or the offer hidden.
    if (!wallet->UseCoins(SKIP_PRICE)) return;
    episode->SkipMinigame();
    HideSkip();
    EpisodeEndActions::LogPackageEvent("minigame_skipped_with_coins", "episode_name", EpisodeEndActions::EpisodeName());
}

void SkipMinigameDialog::SkipMinigameWithAd() {
    IRewardedSkipAd* ads = stage::World::FindObjectOfType<IRewardedSkipAd>();
    // A true result only hides the offer; unlike the coin path, this method does not call
    // SkipMinigame itself.
    if (ads && ads->ShowRewardedToSkipMinigame()) {
        HideSkip();
        return;
    }
    // Nothing was shown: the offer stays, and an advertisement is readied for the next press.
    stage::Log::Write("SKIP", "no rewarded advertisement was ready; the skip offer stays");
    if (ads) ads->TryToLoadRewardedIfItsNotLoaded();
}

void SkipMinigameDialog::HideSkip() {
    // The fill has to stop before the active button is hidden, since a Fill left running would
    // show that button again when its wait ended.
    HideButtons();
    SetShown(activeSkipButton, false);
    if (DialogsController* dialogs = stage::World::FindObjectOfType<DialogsController>()) {
        dialogs->ShowSkipMinigameDialog(false);
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::SkipMinigameDialog, "SkipMinigameDialog")
