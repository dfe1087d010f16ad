/*
 * Sells hint packs for the wallet's coins and keeps the dialog's coin count current. The pack
 * buttons all end in Buy, which refuses, opens the market, or takes the coins and adds the hints
 * inside one store batch. Only after a completed purchase does it refresh the readouts, close the
 * dialog and log the event. The wallet is looked up for each purchase and not held.
 */
#include "game/episode/BuyHintsDialog.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/analytics/EventsLogger.h"
#include "game/analytics/PlayersTrail.h"
#include "game/economy/CurrenciesController.h"
#include "game/economy/WalletReadouts.h"
#include "game/episode/EpisodeEndActions.h"
#include "game/episode/HintsManager.h"
#include "game/flow/GamePreferences.h"
#include "game/menus/DialogsController.h"

namespace hog {

void BuyHintsDialog::Describe(stage::Schema<BuyHintsDialog>& s) {
    s.Field("lupeTab", &BuyHintsDialog::lupeTab);
    s.Field("hourglassTab", &BuyHintsDialog::hourglassTab);
    s.Field("coinsText", &BuyHintsDialog::coinsText);
    s.Field("coins", &BuyHintsDialog::coins);
    s.Method("UpdateCoinsPanelInfo", &BuyHintsDialog::UpdateCoinsPanelInfo);
    s.Method("SetLupeTab", &BuyHintsDialog::SetLupeTab);
    s.Method("SetHourglassTab", &BuyHintsDialog::SetHourglassTab);
    s.Method("Close", &BuyHintsDialog::Close);
    s.Method("TryToAddLupeHint_1", &BuyHintsDialog::TryToAddLupeHint_1);
    s.Method("TryToAddLupeHint_3", &BuyHintsDialog::TryToAddLupeHint_3);
    s.Method("TryToAddLupeHint_5", &BuyHintsDialog::TryToAddLupeHint_5);
    s.Method("TryToAddHourglassHint_1", &BuyHintsDialog::TryToAddHourglassHint_1);
    s.Method("TryToAddHourglassHint_3", &BuyHintsDialog::TryToAddHourglassHint_3);
    s.Method("TryToAddHourglassHint_5", &BuyHintsDialog::TryToAddHourglassHint_5);
}

// The coins object follows the dialog: on here, off in OnDisable. The count is read again at each
// opening, because it may have changed while the dialog was closed.
void BuyHintsDialog::OnEnable() {
    if (stage::Object* o = coins.Get()) o->SetActive(true);
    UpdateCoinsPanelInfo();
}

void BuyHintsDialog::OnDisable() {
    if (stage::Object* o = coins.Get()) o->SetActive(false);
}

void BuyHintsDialog::UpdateCoinsPanelInfo() { ShowCoins(coinsText.Get()); }

// Both pages are set on each call, so the result does not depend on which one was open before. A
// page that is not assigned is skipped.
void BuyHintsDialog::SetLupeTab() {
    if (stage::Object* o = lupeTab.Get()) o->SetActive(true);
    if (stage::Object* o = hourglassTab.Get()) o->SetActive(false);
}

void BuyHintsDialog::SetHourglassTab() {
    if (stage::Object* o = lupeTab.Get()) o->SetActive(false);
    if (stage::Object* o = hourglassTab.Get()) o->SetActive(true);
}

void BuyHintsDialog::Close() {
    // With no dialog manager in the scene, the dialog switches off its own object, so the button
    // still closes it.
    if (DialogsController* dialogs = stage::World::FindObjectOfType<DialogsController>()) {
        dialogs->ShowBuyHintsDialog(false);
    } else {
        GetObject()->SetActive(false);
    }
}

bool BuyHintsDialog::TryToAddLupeHint(int amount, int count) { return Buy(amount, count, true); }

bool BuyHintsDialog::TryToAddHourglassHint(int amount, int count) { return Buy(amount, count, false); }

// The flag picks the kind of hint, the event name and the trail entry. True is returned only once
// the coins are taken and the hints added.
bool BuyHintsDialog::Buy(int amount, int count, bool magnifier) {
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    if (!wallet) {
        stage::Log::Write("HINTS", "no wallet; no hints can be bought");
        return false;
    }
    // A pack configured with a negative price or count sells nothing.
    if (amount < 0 || count <= 0) {
        stage::Log::Write("HINTS", "a hint pack with price " + std::to_string(amount) + " and count " +
                                       std::to_string(count) + " is refused");
        return false;
    }
    // A balance equal to the price is enough: 50 coins buy a pack for 50, while 49 open the
    // market. This path does not call Close.
    if (wallet->GetCoinsCount() < amount) {
        EpisodeEndActions::OpenMarketInCoinsTab();
        return false;
    }
    {
        // The price and the hints it buys are stored together.
        stage::PreferenceStore::Batch purchase(GamePreferences::Store());
        // Has to come before the hints: when the coins cannot be taken, the method leaves with no
        // hints added.
        if (!wallet->UseCoins(amount)) return false;
        magnifier ? wallet->AddLupeHint(count, true) : wallet->AddTimeHint(count, true);
    }
    // Follows the wallet's changes, so this label and the hints manager are refreshed from the new
    // counts.
    UpdateCoinsPanelInfo();
    if (HintsManager* hints = HintsManager::Instance.Get()) hints->UpdateHintsInfo();
    Close();
    // Three magnifier hints log "bought_hints_highlight_3", so each pack size has an event name of
    // its own.
    EventsLogger::LogEvent(std::string(magnifier ? "bought_hints_highlight_" : "bought_hints_timer_") +
                               stage::NumberFormat::ToDecimal(count),
                           "episode_name", EventsLogger::CurrentEpisodeName());
    PlayersTrail::Append(magnifier ? PlayersTrail::LUPE_HINTS_BOUGHT : PlayersTrail::TIME_HINTS_BOUGHT);
    return true;
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::BuyHintsDialog, "BuyHintsDialog")
