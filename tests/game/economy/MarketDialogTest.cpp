// The market on the real packages screen: opened from its panels and button, every coin offer's
// price and goods, short coins, the paid refill at both maxima, the refill tutorial's free
// refill, and the tabs an episode offers.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/Settings.h"
#include "engine/services/AdService.h"
#include "engine/services/PurchaseService.h"
#include "game/economy/IAPManager.h"
#include "engine/ui/Text.h"
#include "game/analytics/Constants.h"
#include "game/analytics/PlayersTrail.h"
#include "game/economy/CurrenciesController.h"
#include "game/economy/MarketDialog.h"
#include "game/menus/DialogsController.h"
#include "tests/game/packages/PackagesSceneFixture.h"

namespace hog {
namespace {

constexpr const char* MARKET = "MenuDialogs/MarketDialog";
constexpr const char* BODY = "MenuDialogs/MarketDialog/Body";

// Plays the market as a player would: objects are tapped by their scene path, frames are advanced,
// and then the wallet, the texts on screen and the saved values are read. Boot() has to succeed
// before the other helpers are used.
class MarketDialogTest : public testing::PackagesSceneFixture {
protected:
    // Dereferences the instance unchecked, so it may be called only once the game has booted.
    static CurrenciesController& Wallet() { return *CurrenciesController::Instance; }
    static MarketDialog* Market() {
        stage::Object* o = Find(MARKET);
        return o ? o->GetComponent<MarketDialog>() : nullptr;
    }
    // True only if the object and all its parents are active. A path that finds nothing also
    // counts as not shown, so a renamed object would still satisfy an EXPECT_FALSE.
    static bool Shown(const std::string& path) {
        const stage::Object* o = Find(path);
        return o && o->IsActiveInHierarchy();
    }
    // The marker tells a missing object or text component apart from a text that is empty. Whether
    // the object is visible plays no part.
    static std::string TextAt(const std::string& path) {
        const stage::Object* o = Find(path);
        const stage::Text* t = o ? o->GetComponent<stage::Text>() : nullptr;
        return t ? t->GetText() : "<none>";
    }
    // Reaches the exact balance through the wallet's own calls, spending the surplus or adding the
    // shortfall. From 1300 to 500 it spends 800; an equal balance is left alone. A failed
    // assertion returns from this helper only, not from the test.
    static void SetCoins(int coins) {
        CurrenciesController& wallet = Wallet();
        if (wallet.GetCoinsCount() > coins) {
            ASSERT_TRUE(wallet.UseCoins(wallet.GetCoinsCount() - coins));
        }
        if (wallet.GetCoinsCount() < coins) wallet.AddCoins(coins - wallet.GetCoinsCount(), true);
    }
    static void SetEnergy(int energy) {
        CurrenciesController& wallet = Wallet();
        if (wallet.GetEnergyCount() > energy) {
            ASSERT_TRUE(wallet.UseEnergy(wallet.GetEnergyCount() - energy));
        }
        if (wallet.GetEnergyCount() < energy) wallet.AddEnergy(energy - wallet.GetEnergyCount(), true, true);
    }
    // The services and the purchase manager hold static state that would reach the next test, so
    // they are reset here before the scene fixture takes down its part.
    void TearDown() override {
        stage::Runtime::Stop();
        stage::AdService::Reset();
        stage::PurchaseService::Reset();
        IAPManager::ResetForTests();
        testing::PackagesSceneFixture::TearDown();
    }
    bool Boot() {
        // As the launcher does: service callbacks come back through the runtime's queue, and the
        // desktop store finds its listings and key beside the assets.
        stage::Runtime::Start({_folder.Path(), true, false});
        // The overrides come before BootToPackages so that the store starts with them. The key set
        // for checking receipts must belong to the same pair as the key file the store signs with,
        // or no purchase would be granted.
        stage::Settings::OverrideString("desktopStoreListings", stage::testing::SourceDir() + "/assets/store/listings.json");
        stage::Settings::OverrideString("desktopStoreKeyFile", stage::testing::SourceDir() + "/tools/receipts/test_store_key.hex");
        stage::Settings::OverrideString("receiptKey", "fe59c21727d7a706ee512ab3edadf73617ccceda265ffb23ad693c49d61c9355");
        // Progress is set before booting so that the packages screen is built from it. The refill
        // tutorial needs a chapter card with a play button.
        ProgressManager::SetReachedEpisodeNumber(0, 2, part1Package.get());
        ProgressManager::SetReachedChapterNumber(1, part1Package.get());
        return BootToPackages();
    }
    void OpenFromMarketButton() {
        Tap("PackagesCanvas/LeftCornerButtons/Market");
        // Gives the dialog time to finish opening before anything in it is tapped or read.
        Advance(0.8f);
    }
    // The analytics layer checks its storage off the main thread; frames carry its answer back.
    static bool AnalyticsReady() {
        // Frames alone would run through in an instant, so each pass also sleeps a millisecond to
        // give the other thread real time. After 3000 passes, at least three seconds, it gives up
        // and returns false.
        for (int i = 0; i < 3000 && !Constants::sCanUseAnalytics; ++i) {
            stage::FrameLoop::Step(FRAME);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Constants::sCanUseAnalytics;
    }
    std::string Events() const {
        // Flushing first writes out events still held in memory. If no file was written, the
        // result is an empty string.
        stage::AnalyticsService::Flush();
        std::ifstream file(_folder / "analytics.jsonl");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_F(MarketDialogTest, EveryPanelAndTheButtonOpenTheEnergyTabAndEachTabShowsItsPage) {
    ASSERT_TRUE(Boot());
    // The dialog is closed again after each opener, so the next one starts from the bare packages
    // screen and cannot pass on a dialog left open.
    for (const char* opener : {"PackagesCanvas/LeftCornerButtons/Market", "PackagesCanvas/EnergyPanel", "PackagesCanvas/CoinsPanel"}) {
        SCOPED_TRACE(opener);
        Tap(opener);
        Advance(0.8f);
        ASSERT_TRUE(Shown(MARKET));
        EXPECT_EQ(Market()->GetOpenTab(), "energy");
        Tap(std::string(BODY) + "/Close");
        Advance(0.5f);
        EXPECT_FALSE(Shown(MARKET));
    }
    OpenFromMarketButton();
    // The dialog opens on energy, so coins comes first and energy second; that way each tap has to
    // change the tab.
    const struct { const char* header; const char* tab; const char* shot; } tabs[] = {
        {"CoinsHeader", "coins", "market_coins_tab"},
        {"EnergyHeader", "energy", "market_energy_tab"},
        {"HintsHeader", "hints", "market_hints_tab"},
        {"PackagesHeader", "packages", "market_packages_tab"},
    };
    for (const auto& t : tabs) {
        Tap(std::string(BODY) + "/" + t.header);
        EXPECT_EQ(Market()->GetOpenTab(), t.tab);
        Screenshot(t.shot);
    }
    // The refill is priced for the bar the player has.
    EXPECT_EQ(TextAt(std::string(BODY) + "/EnergyPage/Content/WithIncreaseBar/Refill/Button/Price"), "1200");
}

TEST_F(MarketDialogTest, CoinOffersChargeTheirPriceAndGrantTheirGoodsOnceThenClose) {
    ASSERT_TRUE(Boot());
    // Waited for before the first purchase, because the refill events of this test are looked up
    // in the analytics file at the end.
    ASSERT_TRUE(AnalyticsReady());
    // The first three numbers describe the wallet before the tap. The coins and energy afterwards
    // are full balances, while the two hint numbers are increases.
    struct Case {
        const char* button;
        int coins, energy, maxEnergy;
        int coinsAfter, energyAfter, timeHints, lupeHints;
        const char* trail;
    };
    const std::string energy = std::string(BODY) + "/EnergyPage/Content/WithIncreaseBar/";
    const std::string energyMax = std::string(BODY) + "/EnergyPage/Content/WithoutIncreaseBar/";
    const std::string hints = std::string(BODY) + "/HintsPage/Content/";
    // Prices follow from the coins before and after: Energy30 takes 2000 to 1300, so it costs 700,
    // and brings energy from 10 to 40. At the larger bar the refill costs 2000 and takes energy
    // from 3 to 103.
    const Case cases[] = {
        {"Energy20/Button", 500, 55, 60, 0, 75, 0, 0, "R"},        // exactly enough, and over the maximum
        {"Energy30/Button", 2000, 10, 60, 1300, 40, 0, 0, "Y"},
        {"Refill/Button", 1200, 3, 60, 0, 63, 0, 0, "Z"},
        {"Refill/Button", 5000, 3, 100, 3000, 103, 0, 0, "Z"},       // the larger bar's refill adds its maximum
        {"Time1/Button", 500, 30, 60, 0, 30, 1, 0, ""},
        {"Time3/Button", 1400, 30, 60, 0, 30, 3, 0, ""},
        {"Time5/Button", 2100, 30, 60, 100, 30, 5, 0, ""},
        {"Lupe1/Button", 800, 30, 60, 0, 30, 0, 1, ""},
        {"Lupe3/Button", 2200, 30, 60, 0, 30, 0, 3, ""},
        {"Lupe5/Button", 3600, 30, 60, 100, 30, 0, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " at max " + std::to_string(c.maxEnergy));
        // The bar grows once and never shrinks, so the hint rows after it still run with a maximum
        // of 100. That does not matter to them, as their buttons are on another page. It happens
        // before SetEnergy, which fixes the starting energy whatever the increase did to it.
        if (c.maxEnergy == 100 && Wallet().GetMaxEnergyCount() != 100) Wallet().IncreaseBar();
        SetCoins(c.coins);
        SetEnergy(c.energy);
        const int time = Wallet().GetTimeHintCount();
        const int lupe = Wallet().GetLupeHintCount();
        const std::string trail = PlayersTrail::Get();
        OpenFromMarketButton();
        const bool isHint = std::string(c.button).starts_with("Time") || std::string(c.button).starts_with("Lupe");
        // The dialog opens on the energy tab, so the hints page has to be chosen before its
        // buttons can be tapped.
        if (isHint) Tap(std::string(BODY) + "/HintsHeader");
        // The energy page has one group of offers for each bar size, and the refill button exists
        // in both. Tapping the wrong group would test a hidden button.
        const std::string group = c.maxEnergy == 100 ? energyMax : energy;
        Tap((isHint ? hints : group) + c.button);
        Advance(0.5f);
        EXPECT_EQ(Wallet().GetCoinsCount(), c.coinsAfter);
        EXPECT_EQ(Wallet().GetEnergyCount(), c.energyAfter);
        EXPECT_EQ(Wallet().GetTimeHintCount(), time + c.timeHints);
        EXPECT_EQ(Wallet().GetLupeHintCount(), lupe + c.lupeHints);
        EXPECT_EQ(PlayersTrail::Get(), trail + c.trail);
        EXPECT_FALSE(Shown(MARKET));
        // What was bought is on disk.
        EXPECT_EQ(Store().GetInt(Global("coins_pref"), -1), c.coinsAfter);
        EXPECT_EQ(Store().GetInt(Global("energy_pref"), -1), c.energyAfter);
    }
    const std::string events = Events();
    // The closing quote ties the match to the end of the name, so a longer number starting with
    // the same digits does not count. The 60 and 100 events come from the refill at each maximum.
    for (const char* name : {"energy_refill_20", "energy_refill_30", "energy_refill_60", "energy_refill_100"}) {
        EXPECT_NE(events.find(std::string("_") + name + "\""), std::string::npos) << name << " in " << events;
    }
}

TEST_F(MarketDialogTest, ShortCoinsShowTheToastAndTheCoinsTabAndSpendNothing) {
    ASSERT_TRUE(Boot());
    // Each balance is exactly one coin short: the prices are 500, 1200 and 3500. Together with the
    // exact amounts in the previous test this pins the limit from both sides.
    const struct { const char* page; const char* button; int coins; } cases[] = {
        {"EnergyHeader", "EnergyPage/Content/WithIncreaseBar/Energy20/Button", 499},
        {"EnergyHeader", "EnergyPage/Content/WithIncreaseBar/Refill/Button", 1199},
        {"HintsHeader", "HintsPage/Content/Lupe5/Button", 3499},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        SetCoins(c.coins);
        SetEnergy(20);
        OpenFromMarketButton();
        Tap(std::string(BODY) + "/" + c.page);
        Tap(std::string(BODY) + "/" + c.button);
        EXPECT_EQ(Wallet().GetCoinsCount(), c.coins);
        EXPECT_EQ(Wallet().GetEnergyCount(), 20);
        EXPECT_TRUE(Shown(MARKET));
        EXPECT_EQ(Market()->GetOpenTab(), "coins");
        // The tab changes at once, but the toast is given a moment to appear before it is read.
        Advance(0.3f);
        EXPECT_EQ(TextAt(std::string(MARKET) + "/NotEnoughCoins/Text"), "Not enough coins");
        EXPECT_TRUE(Shown(std::string(MARKET) + "/NotEnoughCoins"));
        if (std::string(c.button).find("Refill") != std::string::npos) Screenshot("market_not_enough_coins");
        // Lets the toast run its course before closing, so it is not carried into the next case.
        Advance(2.5f);
        Tap(std::string(BODY) + "/Close");
        Advance(0.5f);
    }
}

TEST_F(MarketDialogTest, TheRefillTutorialOffersOnlyTheFreeRefillAndEndsWithIt) {
    ASSERT_TRUE(Boot());
    // Low energy has to be in place before the play button is tapped, since being unable to afford
    // the chapter is what starts the tutorial.
    SetEnergy(3);
    const int coins = Wallet().GetCoinsCount();
    // Too little energy for a chapter's play button, the first time: the tutorial.
    TapObject(Card(1, "Available/PlayButton"));
    ASSERT_TRUE(PackagesScreen::Instance->IsRefillTutorialRunning());
    // The tutorial goes in two steps: its dialog is tapped first, and then the opening over the
    // market button, which brings up the market in tutorial mode.
    Tap("PackagesCanvas/TutorialDialog");
    Tap("PackagesCanvas/MarketHole");
    Advance(0.8f);
    ASSERT_TRUE(Shown(MARKET));
    ASSERT_TRUE(Market()->IsTutorialActive());
    const std::string group = std::string(BODY) + "/EnergyPage/Content/WithIncreaseBar/";
    EXPECT_EQ(TextAt(group + "Refill/Button/Price"), "Free");
    Screenshot("market_refill_tutorial");
    // Nothing else works: closing, the other offers, the advertisement.
    Tap(std::string(BODY) + "/Close");
    // One set of checks afterwards covers all three taps. Had the Energy20 offer worked, energy
    // would be 23 and the coins fewer.
    Tap(group + "Energy20/Button");
    Tap(group + "AdEnergy/Button");
    EXPECT_TRUE(Shown(MARKET));
    EXPECT_EQ(Wallet().GetEnergyCount(), 3);
    EXPECT_EQ(Wallet().GetCoinsCount(), coins);
    Tap(group + "Refill/Button");
    Advance(0.5f);
    // The free refill adds the full maximum just as the paid one does, 3 + 60 = 63, and only the
    // price is dropped.
    EXPECT_EQ(Wallet().GetEnergyCount(), 63);
    EXPECT_EQ(Wallet().GetCoinsCount(), coins);
    // The count is saved as exactly 1, so the tutorial is recorded once, when the refill is taken.
    EXPECT_EQ(Store().GetInt(Global("REFILL_TUTORIAL_SHOWS"), 0), 1);
    EXPECT_FALSE(Shown(MARKET));
    EXPECT_FALSE(PackagesScreen::Instance->IsRefillTutorialRunning());
    EXPECT_FALSE(Shown("PackagesCanvas/TutorialDialog"));
    // The next opening charges for the refill again.
    OpenFromMarketButton();
    EXPECT_EQ(TextAt(group + "Refill/Button/Price"), "1200");
    EXPECT_FALSE(Market()->IsTutorialActive());
}

TEST_F(MarketDialogTest, OpenedFromAnEpisodeOnlyCoinsAndPackagesAreOffered) {
    ASSERT_TRUE(Boot());
    DialogsController* dialogs = stage::World::FindObjectOfType<DialogsController>();
    ASSERT_NE(dialogs, nullptr);
    // Opened through the dialogs controller instead of a tap, because the packages screen's own
    // openers offer all four tabs.
    dialogs->ShowMarketDialog(true, true);
    Market()->OpenDialogInCoinsTab();
    Advance(0.8f);
    EXPECT_TRUE(Shown(std::string(BODY) + "/CoinsHeader"));
    EXPECT_TRUE(Shown(std::string(BODY) + "/PackagesHeader"));
    EXPECT_FALSE(Shown(std::string(BODY) + "/EnergyHeader"));
    EXPECT_FALSE(Shown(std::string(BODY) + "/HintsHeader"));
    Advance(0.1f);
    // Copied by value while only two headers are shown, because the same header is moved when the
    // dialog is next opened.
    const stage::Vec3 coinsAt = Find(std::string(BODY) + "/CoinsHeader")->GetTransform().GetPosition();
    Screenshot("market_from_episode");
    Tap(std::string(BODY) + "/Close");
    Advance(0.5f);
    // From the packages screen again: all four, in their own places.
    OpenFromMarketButton();
    EXPECT_TRUE(Shown(std::string(BODY) + "/EnergyHeader"));
    EXPECT_TRUE(Shown(std::string(BODY) + "/HintsHeader"));
    Advance(0.1f);
    // With four headers in the row the coins header sits further left than it did with two. The
    // arrangement for an episode must not stick to the dialog.
    EXPECT_LT(Find(std::string(BODY) + "/CoinsHeader")->GetTransform().GetPosition().x, coinsAt.x);
    // And each header opens its own tab again.
    Tap(std::string(BODY) + "/CoinsHeader");
    EXPECT_EQ(Market()->GetOpenTab(), "coins");
}

}  // namespace
}  // namespace hog

namespace hog {
namespace {

TEST_F(MarketDialogTest, TheAdButtonShowsOurAdvertisementAndItsCloseAfterTheCountdownGivesTenEnergy) {
    ASSERT_TRUE(Boot());
    // Close to the maximum of 60, so the reward also shows that ten energy is given in full: 58
    // becomes 68 and is not cut at 60.
    SetEnergy(58);
    OpenFromMarketButton();
    Tap(std::string(BODY) + "/EnergyPage/Content/WithIncreaseBar/AdEnergy/Button");
    Advance(1.0f);
    ASSERT_TRUE(Shown("AdScreen/Panel"));
    // During the countdown there is no way to close the advertisement, so it cannot be left early
    // for the reward.
    EXPECT_FALSE(Shown("AdScreen/Panel/Close"));
    EXPECT_EQ(TextAt("AdScreen/Panel/Countdown/Seconds"), "4");
    Screenshot("ad_screen_countdown");
    Advance(4.5f);
    ASSERT_TRUE(Shown("AdScreen/Panel/Close"));
    EXPECT_TRUE(Shown("AdScreen/Panel/RewardEarned"));
    Screenshot("ad_screen_reward_earned");
    // The reward is announced but not yet paid. The energy is added only when the player closes
    // the advertisement.
    EXPECT_EQ(Wallet().GetEnergyCount(), 58);
    Tap("AdScreen/Panel/Close");
    Advance(0.3f);
    EXPECT_FALSE(Shown("AdScreen/Panel"));
    EXPECT_EQ(Wallet().GetEnergyCount(), 68);
}

}  // namespace
}  // namespace hog

namespace hog {
namespace {

TEST_F(MarketDialogTest, ACoinPackIsBoughtThroughTheStoresSheetAndTheStarterPackGivesWayToTheStandardOne) {
    ASSERT_TRUE(Boot());
    // A fixed start makes the later balances exact: 100 + 8000 = 8100, and with the starter pack's
    // 5000 coins 13100.
    SetCoins(100);
    OpenFromMarketButton();
    Tap(std::string(BODY) + "/CoinsHeader");
    // The store's prices are written into the cards.
    EXPECT_EQ(TextAt(std::string(BODY) + "/CoinsPage/Content/Coins8000/Button/Price"), "$4.99");
    Tap(std::string(BODY) + "/CoinsPage/Content/Coins8000/Button");
    ASSERT_TRUE(Shown("PurchaseSheet/Panel"));
    EXPECT_EQ(TextAt("PurchaseSheet/Panel/Sheet/Question"), "Buy 8,000 coins for $4.99?");
    Screenshot("purchase_sheet");
    Tap("PurchaseSheet/Panel/Sheet/Buy");
    Advance(0.3f);
    EXPECT_EQ(Wallet().GetCoinsCount(), 8100);
    EXPECT_FALSE(Shown(MARKET));
    // Compares just the last two characters, since earlier steps may already have written to the
    // trail.
    EXPECT_EQ(PlayersTrail::Get().substr(PlayersTrail::Get().size() - 2), "P5");
    // The read-out counts from the old balance up to the new one.
    const int shown = std::stoi(TextAt("PackagesCanvas/CoinsPanel/Count"));
    // The wallet already holds 8100 while the read-out is still counting, so only a lower bound
    // can be checked here. After another 1.5 seconds it must have arrived.
    EXPECT_GE(shown, 100);
    Advance(1.5f);
    EXPECT_EQ(TextAt("PackagesCanvas/CoinsPanel/Count"), "8100");

    // The starter pack once, then the standard pack in its place.
    OpenFromMarketButton();
    Tap(std::string(BODY) + "/PackagesHeader");
    EXPECT_TRUE(Shown(std::string(BODY) + "/PackagesPage/Content/StarterPack"));
    EXPECT_FALSE(Shown(std::string(BODY) + "/PackagesPage/Content/StandardPack"));
    Tap(std::string(BODY) + "/PackagesPage/Content/StarterPack/Button");
    Tap("PurchaseSheet/Panel/Sheet/Buy");
    Advance(0.3f);
    EXPECT_EQ(Wallet().GetCoinsCount(), 13100);
    // The purchase closed the dialog, and opening it again is when the starter pack is seen to
    // have been replaced by the standard one.
    OpenFromMarketButton();
    Tap(std::string(BODY) + "/PackagesHeader");
    EXPECT_FALSE(Shown(std::string(BODY) + "/PackagesPage/Content/StarterPack"));
    EXPECT_TRUE(Shown(std::string(BODY) + "/PackagesPage/Content/StandardPack"));
    // Cancelled on the sheet: a clear message and nothing bought.
    Tap(std::string(BODY) + "/PackagesPage/Content/StandardPack/Button");
    Tap("PurchaseSheet/Panel/Sheet/Cancel");
    Advance(0.2f);
    EXPECT_EQ(TextAt("PurchaseSheet/Panel/Sheet/Question"), "Purchase cancelled.");
    // The message stays on the sheet until Ok is tapped; only then does the panel go away.
    Tap("PurchaseSheet/Panel/Sheet/Ok");
    EXPECT_FALSE(Shown("PurchaseSheet/Panel"));
    EXPECT_EQ(Wallet().GetCoinsCount(), 13100);
}

}  // namespace
}  // namespace hog
