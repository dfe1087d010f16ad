#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"
#include "game/episode/IMarketCoinsTab.h"
#include "game/menus/IMarketHeader.h"

namespace stage {
class Object;
class Text;
class Button;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class CustomToast;

// The market: four tabs where coins buy energy and hints, an advertisement buys energy, and
// the store's coin packs and bundles are offered. Every paid offer spends and grants in one
// transaction; short of coins it says so and opens the coins tab. While the packages screen's
// refill tutorial runs only the refill can be taken, and it is free.
class MarketDialog : public stage::Component, public IMarketHeader, public IMarketCoinsTab {
public:
    static void Describe(stage::Schema<MarketDialog>& s);

    static constexpr int ENERGY_PRICE_20 = 500;
    static constexpr int ENERGY_PRICE_30 = 700;
    static constexpr int ENERGY_PRICE_60 = 1200;
    static constexpr int ENERGY_PRICE_100 = 2000;
    static constexpr int TIME_HINT_PRICE_1 = 500;
    static constexpr int TIME_HINT_PRICE_3 = 1400;
    static constexpr int TIME_HINT_PRICE_5 = 2000;
    static constexpr int LUPE_HINT_PRICE_1 = 800;
    static constexpr int LUPE_HINT_PRICE_3 = 2200;
    static constexpr int LUPE_HINT_PRICE_5 = 3500;
    static constexpr int AD_ENERGY = 10;
    static constexpr const char* STRINGS_TABLE = "Economy/Strings";

    void OpenDialogInCoinsTab() override;
    void OpenDialogInEnergyTab();
    void OpenDialogInHintsTab();
    void OpenDialogInPackagesTab();
    void ClickedToCoinsButton();
    void ClickedToEnergyButton();
    void MarketOpenedFromGameplay() override;
    void MarketOpenedFromPackages() override;
    void CloseDialog();

    void Get10Energy();
    void Get20Energy();
    void Get30Energy();
    void RefillEnergy();
    void GetTimeHint_1() { AddTimeHint(1, TIME_HINT_PRICE_1); }
    void GetTimeHint_3() { AddTimeHint(3, TIME_HINT_PRICE_3); }
    void GetTimeHint_5() { AddTimeHint(5, TIME_HINT_PRICE_5); }
    void GetLupeHint_1() { AddLupeHint(1, LUPE_HINT_PRICE_1); }
    void GetLupeHint_3() { AddLupeHint(3, LUPE_HINT_PRICE_3); }
    void GetLupeHint_5() { AddLupeHint(5, LUPE_HINT_PRICE_5); }
    void AddTimeHint(int amount, int price);
    void AddLupeHint(int amount, int price);
    void WatchAdForEnergy();
    void SetRefillTutorialState();

    bool IsTutorialActive() const { return tutorialIsActive; }
    // The refill's price at the wallet's maximum energy.
    static int RefillPrice(int maxEnergy) { return maxEnergy >= 100 ? ENERGY_PRICE_100 : ENERGY_PRICE_60; }
    // The shown tab: "coins", "energy", "hints", "packages" (or "" with none).
    std::string GetOpenTab() const;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // Short of coins: the toast and the coins tab; true when the offer may go ahead.
    bool CanPay(int price);
    // Spends the price and grants the energy in one transaction, then closes and reports it.
    void BuyEnergy(int amount, int price, const std::string& eventName, const char* trailToken);
    void RefreshOffers();
    void ShowOnly(const stage::Ref<stage::Object>& page);
    void SetRefillTexts(const std::string& text);
    void CloseMarket();
    static void SetShown(const stage::Ref<stage::Object>& object, bool shown);
    static void MoveTo(const stage::Ref<stage::Object>& object, stage::Vec2 position);
    static stage::Vec2 PositionOf(const stage::Ref<stage::Object>& object);

    // Configuration
    stage::Ref<stage::Object> coinsTabButton;
    stage::Ref<stage::Object> energyTabButton;
    stage::Ref<stage::Object> hintsTabButton;
    stage::Ref<stage::Object> packagesTabButton;
    stage::Ref<stage::Object> coinsTabButtonDisabled;
    stage::Ref<stage::Object> energyTabButtonDisabled;
    stage::Ref<stage::Object> hintsTabButtonDisabled;
    stage::Ref<stage::Object> packagesTabButtonDisabled;
    stage::Ref<stage::Object> _activeCoinsTab;
    stage::Ref<stage::Object> _activePackagesTab;
    stage::Ref<stage::Object> _activeEnergyTab;
    stage::Ref<stage::Object> _activeHintsTab;
    stage::Ref<stage::Button> watchAdButton;
    stage::Ref<stage::Button> watchAdWithoutIncreaseButton;
    stage::Ref<stage::Text> refillCostText;
    stage::Ref<stage::Text> refillCostWithoutIncreaseText;
    stage::Ref<stage::Object> energyItemsWithIncreaseBar;
    stage::Ref<stage::Object> energyItemsWithoutIncreaseBar;
    stage::Ref<stage::Object> _starterPack;
    stage::Ref<stage::Object> _standardPack;
    stage::Ref<CustomToast> _notEnoughCoinsToast;

    // State
    stage::Vec2 _coinsActiveTabPos;
    stage::Vec2 _packagesActiveTabPos;
    stage::Vec2 _coinsDisabledTabPos;
    stage::Vec2 _packagesDisabledTabPos;
    bool tutorialIsActive = false;
};

}  // namespace hog
