/*
 * Switches the market's four tab pages, keeps its offers in step with the wallet, and trades coins
 * for energy and hints. A paid offer passes CanPay, then spends and grants inside one preference
 * store batch, and closes the market afterwards. The caller picks the header layout, for gameplay
 * or for the packages screen. While tutorialIsActive is set, buying and closing are blocked until
 * RefillEnergy has given the free refill and cleared it. Awake must run before the first layout
 * call, because it records the header positions that are restored later.
 */
#include "game/economy/MarketDialog.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/analytics/EventsLogger.h"
#include "game/analytics/PlayersTrail.h"
#include "game/economy/CurrenciesController.h"
#include "game/economy/IRewardedEnergyAd.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/localization/LocalizedText.h"
#include "game/menus/CustomToast.h"
#include "game/menus/DialogsController.h"
#include "game/menus/PackagesScreen.h"

namespace hog {

void MarketDialog::Describe(stage::Schema<MarketDialog>& s) {
    // Despite their names, these four are the pages that ShowOnly switches. The Disabled objects
    // are tab headers, and the _active ones are the headers shown as selected on a page.
    s.Field("coinsTabButton", &MarketDialog::coinsTabButton);
    s.Field("energyTabButton", &MarketDialog::energyTabButton);
    s.Field("hintsTabButton", &MarketDialog::hintsTabButton);
    s.Field("packagesTabButton", &MarketDialog::packagesTabButton);
    s.Field("coinsTabButtonDisabled", &MarketDialog::coinsTabButtonDisabled);
    s.Field("energyTabButtonDisabled", &MarketDialog::energyTabButtonDisabled);
    s.Field("hintsTabButtonDisabled", &MarketDialog::hintsTabButtonDisabled);
    s.Field("packagesTabButtonDisabled", &MarketDialog::packagesTabButtonDisabled);
    s.Field("_activeCoinsTab", &MarketDialog::_activeCoinsTab);
    s.Field("_activePackagesTab", &MarketDialog::_activePackagesTab);
    s.Field("_activeEnergyTab", &MarketDialog::_activeEnergyTab);
    s.Field("_activeHintsTab", &MarketDialog::_activeHintsTab);
    s.Field("watchAdButton", &MarketDialog::watchAdButton);
    s.Field("watchAdWithoutIncreaseButton", &MarketDialog::watchAdWithoutIncreaseButton);
    s.Field("refillCostText", &MarketDialog::refillCostText);
    s.Field("refillCostWithoutIncreaseText", &MarketDialog::refillCostWithoutIncreaseText);
    s.Field("energyItemsWithIncreaseBar", &MarketDialog::energyItemsWithIncreaseBar);
    s.Field("energyItemsWithoutIncreaseBar", &MarketDialog::energyItemsWithoutIncreaseBar);
    s.Field("_starterPack", &MarketDialog::_starterPack);
    s.Field("_standardPack", &MarketDialog::_standardPack);
    s.Field("_notEnoughCoinsToast", &MarketDialog::_notEnoughCoinsToast);
    s.State("tutorialIsActive", &MarketDialog::tutorialIsActive);
    s.Method("OpenDialogInCoinsTab", &MarketDialog::OpenDialogInCoinsTab);
    s.Method("OpenDialogInEnergyTab", &MarketDialog::OpenDialogInEnergyTab);
    s.Method("OpenDialogInHintsTab", &MarketDialog::OpenDialogInHintsTab);
    s.Method("OpenDialogInPackagesTab", &MarketDialog::OpenDialogInPackagesTab);
    s.Method("ClickedToCoinsButton", &MarketDialog::ClickedToCoinsButton);
    s.Method("ClickedToEnergyButton", &MarketDialog::ClickedToEnergyButton);
    s.Method("CloseDialog", &MarketDialog::CloseDialog);
    s.Method("Get10Energy", &MarketDialog::Get10Energy);
    s.Method("Get20Energy", &MarketDialog::Get20Energy);
    s.Method("Get30Energy", &MarketDialog::Get30Energy);
    s.Method("RefillEnergy", &MarketDialog::RefillEnergy);
    s.Method("GetTimeHint_1", &MarketDialog::GetTimeHint_1);
    s.Method("GetTimeHint_3", &MarketDialog::GetTimeHint_3);
    s.Method("GetTimeHint_5", &MarketDialog::GetTimeHint_5);
    s.Method("GetLupeHint_1", &MarketDialog::GetLupeHint_1);
    s.Method("GetLupeHint_3", &MarketDialog::GetLupeHint_3);
    s.Method("GetLupeHint_5", &MarketDialog::GetLupeHint_5);
    s.Method("SetRefillTutorialState", &MarketDialog::SetRefillTutorialState);
}

void MarketDialog::SetShown(const stage::Ref<stage::Object>& object, bool shown) {
    if (stage::Object* o = object.Get()) o->SetActive(shown);
}

// Headers are placed by their anchored positions: the authored ones are known from creation,
// before the first layout, and the pages that hold the selected headers share one rect.
stage::Vec2 MarketDialog::PositionOf(const stage::Ref<stage::Object>& object) {
    const stage::RectTransform* rect = object ? object->GetComponent<stage::RectTransform>() : nullptr;
    return rect ? rect->GetAnchoredPosition() : stage::Vec2{};
}

void MarketDialog::MoveTo(const stage::Ref<stage::Object>& object, stage::Vec2 position) {
    stage::RectTransform* rect = object ? object->GetComponent<stage::RectTransform>() : nullptr;
    if (rect) rect->SetAnchoredPosition(position);
}

void MarketDialog::Awake() {
    // Recorded before MarketOpenedFromGameplay can move these headers, so that
    // MarketOpenedFromPackages can put them back. The energy and hints headers are hidden but not
    // moved, and need no saved position.
    _coinsActiveTabPos = PositionOf(_activeCoinsTab);
    _packagesActiveTabPos = PositionOf(_activePackagesTab);
    _coinsDisabledTabPos = PositionOf(coinsTabButtonDisabled);
    _packagesDisabledTabPos = PositionOf(packagesTabButtonDisabled);
    // The listeners hold a handle and resolve it on each click, so a click after the market is
    // gone does nothing.
    const stage::Ref<MarketDialog> self(this);
    for (stage::Button* ad : {watchAdButton.Get(), watchAdWithoutIncreaseButton.Get()}) {
        if (!ad) continue;
        ad->AddListener([self] {
            if (MarketDialog* market = self.Get()) market->WatchAdForEnergy();
        });
    }
}

void MarketDialog::OnEnable() { RefreshOffers(); }

void MarketDialog::RefreshOffers() {
    const CurrenciesController* wallet = CurrenciesController::Instance.Get();
    const int maxEnergy = wallet ? wallet->GetMaxEnergyCount() : CurrenciesController::DEFAULT_MAX_ENERGY;
    // RefillPrice switches at 100: a maximum of 99 is priced at 1200 and one of 100 at 2000.
    // RefillEnergy charges by the same function, so the text and the charge agree.
    SetRefillTexts(tutorialIsActive ? LocalizedText::Translate("market.free", STRINGS_TABLE)
                                    : stage::NumberFormat::ToDecimal(RefillPrice(maxEnergy)));
    const bool increased = maxEnergy >= CurrenciesController::INCREASED_MAX_ENERGY;
    SetShown(energyItemsWithoutIncreaseBar, increased);
    SetShown(energyItemsWithIncreaseBar, !increased);
    const bool starterBought = GamePreferences::Has(PrefKeys::STARTER_PACK_WAS_BOUGHT);
    SetShown(_standardPack, starterBought);
    SetShown(_starterPack, !starterBought);
}

void MarketDialog::SetRefillTexts(const std::string& text) {
    for (stage::Text* t : {refillCostText.Get(), refillCostWithoutIncreaseText.Get()}) {
        if (t) t->SetText(text);
    }
}

void MarketDialog::ShowOnly(const stage::Ref<stage::Object>& page) {
    for (const stage::Ref<stage::Object>* p : {&coinsTabButton, &energyTabButton, &hintsTabButton, &packagesTabButton}) {
        // Pages are compared by the object behind the handle. If the requested page is unassigned,
        // it matches nothing but other empty handles, so each assigned page is hidden and
        // GetOpenTab returns an empty string.
        SetShown(*p, p->Get() == page.Get());
    }
}

void MarketDialog::OpenDialogInCoinsTab() { ShowOnly(coinsTabButton); }
void MarketDialog::OpenDialogInEnergyTab() { ShowOnly(energyTabButton); }
void MarketDialog::OpenDialogInHintsTab() { ShowOnly(hintsTabButton); }
void MarketDialog::OpenDialogInPackagesTab() { ShowOnly(packagesTabButton); }

std::string MarketDialog::GetOpenTab() const {
    // Asks for the page's own active flag, so the tab is reported even while the dialog around it
    // is hidden.
    const auto shown = [](const stage::Ref<stage::Object>& o) { return o && o->IsActiveSelf(); };
    if (shown(coinsTabButton)) return "coins";
    if (shown(energyTabButton)) return "energy";
    if (shown(hintsTabButton)) return "hints";
    if (shown(packagesTabButton)) return "packages";
    return "";
}

// The Clicked methods log an event on top of opening the tab; CanPay switches through
// OpenDialogInCoinsTab, which logs none.
void MarketDialog::ClickedToCoinsButton() {
    OpenDialogInCoinsTab();
    EventsLogger::LogEvent("market_opened_cash_tab");
}

void MarketDialog::ClickedToEnergyButton() {
    OpenDialogInEnergyTab();
    EventsLogger::LogEvent("market_opened_energy_tab");
}

// Puts the coins header in the energy slot and the packages header in the hints slot, then does
// the same for the selected headers. The slots are read from headers that do not move, so a second
// call gives the same layout.
void MarketDialog::MarketOpenedFromGameplay() {
    // Only coins and packages are sold inside an episode: their headers take the first two places.
    MoveTo(coinsTabButtonDisabled, PositionOf(energyTabButtonDisabled));
    MoveTo(packagesTabButtonDisabled, PositionOf(hintsTabButtonDisabled));
    SetShown(energyTabButtonDisabled, false);
    SetShown(hintsTabButtonDisabled, false);
    for (const stage::Ref<stage::Object>* page : {&coinsTabButton, &packagesTabButton}) {
        if (stage::Object* p = page->Get()) {
            if (stage::UiImage* image = p->GetComponent<stage::UiImage>()) image->SetEnabled(false);
        }
    }
    MoveTo(_activeCoinsTab, PositionOf(_activeEnergyTab));
    MoveTo(_activePackagesTab, PositionOf(_activeHintsTab));
}

// Undoes each step of MarketOpenedFromGameplay, using the positions saved in Awake. A step added
// there needs its opposite here, because the same dialog serves both layouts.
void MarketDialog::MarketOpenedFromPackages() {
    MoveTo(_activeCoinsTab, _coinsActiveTabPos);
    MoveTo(_activePackagesTab, _packagesActiveTabPos);
    MoveTo(coinsTabButtonDisabled, _coinsDisabledTabPos);
    MoveTo(packagesTabButtonDisabled, _packagesDisabledTabPos);
    SetShown(energyTabButtonDisabled, true);
    SetShown(hintsTabButtonDisabled, true);
    for (const stage::Ref<stage::Object>* page : {&coinsTabButton, &packagesTabButton}) {
        if (stage::Object* p = page->Get()) {
            if (stage::UiImage* image = p->GetComponent<stage::UiImage>()) image->SetEnabled(true);
        }
    }
}

// The way out that the tutorial blocks. Purchases and the free refill use CloseMarket, which has
// no such check.
void MarketDialog::CloseDialog() {
    if (tutorialIsActive) return;
    CloseMarket();
}

void MarketDialog::CloseMarket() {
    if (DialogsController* dialogs = stage::World::FindObjectOfType<DialogsController>()) {
        dialogs->ShowMarketDialog(false, false);
    } else {
        GetObject()->SetActive(false);
    }
}

// A true result also promises that the wallet exists, which is why the callers use it without a
// test. The price may equal the balance: 500 coins pay for an offer of 500. The tutorial is tested
// last and refuses without a message.
bool MarketDialog::CanPay(int price) {
    const CurrenciesController* wallet = CurrenciesController::Instance.Get();
    if (!wallet) {
        stage::Log::Write("MARKET", "no wallet; nothing can be bought");
        return false;
    }
    if (wallet->GetCoinsCount() < price) {
        if (CustomToast* toast = _notEnoughCoinsToast.Get()) {
            if (!toast->GetObject()->IsActiveSelf()) toast->GetObject()->SetActive(true);
            toast->ShowToastWithText();
            OpenDialogInCoinsTab();
        }
        return false;
    }
    return !tutorialIsActive;
}

void MarketDialog::BuyEnergy(int amount, int price, const std::string& eventName, const char* trailToken) {
    if (!CanPay(price)) return;
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    {
        // The coins and the energy they buy are stored together.
        stage::PreferenceStore::Batch purchase(GamePreferences::Store());
        // UseCoins has the final say: if it refuses, the market stays open and neither energy nor
        // an event follows.
        if (!wallet->UseCoins(price)) return;
        wallet->AddEnergy(amount, true, true);
    }
    CloseMarket();
    EventsLogger::LogEvent(eventName, "episode_name", EventsLogger::CurrentEpisodeName());
    PlayersTrail::Append(trailToken);
}

// Charges nothing and so skips CanPay; it must therefore test the tutorial flag and the wallet
// itself.
void MarketDialog::Get10Energy() {
    if (tutorialIsActive) return;
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    if (!wallet) return;
    wallet->AddEnergy(AD_ENERGY, true, true);
    CloseMarket();
    EventsLogger::LogEvent("energy_refill_ads", "episode_name", EventsLogger::CurrentEpisodeName());
    PlayersTrail::Append(PlayersTrail::ENERGY_FOR_AD);
}

void MarketDialog::Get20Energy() { BuyEnergy(20, ENERGY_PRICE_20, "energy_refill_20", PlayersTrail::ENERGY_20_BOUGHT); }

void MarketDialog::Get30Energy() { BuyEnergy(30, ENERGY_PRICE_30, "energy_refill_30", PlayersTrail::ENERGY_30_BOUGHT); }

void MarketDialog::RefillEnergy() {
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    if (!wallet) return;
    // The whole maximum is granted, not the missing part: at a maximum of 60 the paid refill costs
    // 1200, asks for 60 energy and logs energy_refill_60.
    const int maxEnergy = wallet->GetMaxEnergyCount();
    // The free refill bypasses CanPay, which would refuse it while the flag is set.
    if (tutorialIsActive) {
        {
            stage::PreferenceStore::Batch refill(GamePreferences::Store());
            wallet->AddEnergy(maxEnergy, true, true);
            GamePreferences::Set(PrefKeys::REFILL_TUTORIAL_SHOWS, 1);
        }
        // Cleared before RefreshOffers, which reads the flag to choose between the free text and
        // the price.
        tutorialIsActive = false;
        RefreshOffers();
        CloseMarket();
        // The packages screen's tutorial ends with its free refill, and only then.
        PackagesScreen* screen = PackagesScreen::Instance.Get();
        if (screen && screen->IsRefillTutorialRunning()) screen->RefillTutorialFinished();
        return;
    }
    // The refill fills the whole bar, whichever maximum it is priced at.
    BuyEnergy(maxEnergy, RefillPrice(maxEnergy), "energy_refill_" + stage::NumberFormat::ToDecimal(maxEnergy),
              PlayersTrail::ENERGY_REFILLED);
}

// Follows BuyEnergy without the event and the trail entry. The amount and price come from the
// GetTimeHint methods, where larger sets cost less per hint: three for 1400 instead of 3 x 500 =
// 1500.
void MarketDialog::AddTimeHint(int amount, int price) {
    if (!CanPay(price)) return;
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    {
        stage::PreferenceStore::Batch purchase(GamePreferences::Store());
        if (!wallet->UseCoins(price)) return;
        wallet->AddTimeHint(amount, true);
    }
    CloseMarket();
}

// The same sequence on the other hint stock. Here five cost 3500 against 5 x 800 = 4000.
void MarketDialog::AddLupeHint(int amount, int price) {
    if (!CanPay(price)) return;
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    {
        stage::PreferenceStore::Batch purchase(GamePreferences::Store());
        if (!wallet->UseCoins(price)) return;
        wallet->AddLupeHint(amount, true);
    }
    CloseMarket();
}

// Only asks for the advertisement: no energy is added here and the market stays open, whether or
// not one was shown.
void MarketDialog::WatchAdForEnergy() {
    if (tutorialIsActive) return;
    IRewardedEnergyAd* ads = stage::World::FindObjectOfType<IRewardedEnergyAd>();
    if (!ads || !ads->ShowRewardedToAddEnergy()) stage::Log::Write("MARKET", "no rewarded advertisement is ready");
}

// The text is written here as well as in RefreshOffers, since the dialog may already be enabled
// and OnEnable would not run again. The flag stays set until RefillEnergy clears it.
void MarketDialog::SetRefillTutorialState() {
    tutorialIsActive = true;
    OpenDialogInEnergyTab();
    SetRefillTexts(LocalizedText::Translate("market.free", STRINGS_TABLE));
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::MarketDialog, "MarketDialog")
