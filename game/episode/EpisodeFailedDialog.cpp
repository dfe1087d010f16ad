/*
 * Handles the two ways out of a failed episode: buying time with coins or going back to the
 * packages screen. AddTime checks wallet, price and episode in that order before anything is
 * spent, then takes the coins and lets the episode resume itself. The coins readout is refreshed
 * when the dialog is enabled and through the ICoinsReadout call.
 */
#include "game/episode/EpisodeFailedDialog.h"

#include "engine/assets/Schema.h"
#include "engine/core/Log.h"
#include "game/flow/GamePreferences.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/core/World.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrenciesController.h"
#include "game/economy/WalletReadouts.h"
#include "game/episode/EpisodeEndActions.h"
#include "game/episode/IEpisodeEnd.h"
#include "game/flow/LevelLoaderManager.h"

namespace hog {

void EpisodeFailedDialog::Describe(stage::Schema<EpisodeFailedDialog>& s) {
    s.Field("coinsText", &EpisodeFailedDialog::coinsText);
    s.Method("UpdateCoinsPanelInfo", &EpisodeFailedDialog::UpdateCoinsPanelInfo);
    s.Method("EpisodeFailed", &EpisodeFailedDialog::EpisodeFailed);
    s.Method("AddTime", &EpisodeFailedDialog::AddTime);
}

void EpisodeFailedDialog::UpdateCoinsPanelInfo() { ShowCoins(coinsText.Get()); }

void EpisodeFailedDialog::EpisodeFailed() {
    if (LevelLoaderManager* flow = LevelLoaderManager::Instance.Get()) {
        flow->LoadPackagesScreen();
    } else {
        stage::Log::Write("FAILED", "no scene flow; the packages screen is not loaded");
    }
}

void EpisodeFailedDialog::AddTime() {
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    if (!wallet) {
        stage::Log::Write("FAILED", "no wallet; no time can be bought");
        return;
    }
    // With 599 coins the market opens and nothing is bought; with exactly 600 the purchase goes
    // on.
    if (wallet->GetCoinsCount() < ADD_TIME_PRICE) {
        EpisodeEndActions::OpenMarketInCoinsTab();
        return;
    }
    // The coins are taken only when there is an episode to give the time to.
    IEpisodeEnd* episode = stage::World::FindObjectOfType<IEpisodeEnd>();
    if (!episode) {
        stage::Log::Write("FAILED", "no episode to resume; the coins are kept");
        return;
    }
    // The price and what it buys are stored together.
    stage::PreferenceStore::Batch purchase(GamePreferences::Store());
    // The wallet has the last word: if it refuses the coins, no time is given and no event is
    // logged.
    if (!wallet->UseCoins(ADD_TIME_PRICE)) return;
    // Runs inside the purchase batch, after the payment has succeeded, so time is not handed out
    // unpaid.
    episode->AddTime(ADD_TIME_SECONDS);
    EpisodeEndActions::LogPackageEvent("time_added_with_coins", "episode_name",
                                       EpisodeEndActions::EpisodeNameWithoutSeparator());
    EpisodeEndActions::AppendToTrail("X");
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::EpisodeFailedDialog, "EpisodeFailedDialog")
