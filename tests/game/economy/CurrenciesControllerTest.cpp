/*
 * Drives the wallet through grants, spends and restarts, and looks at it from three sides: the
 * counts in memory, the values in the preference store and the refreshes the panels receive. A
 * test that needs a particular state writes it to the store before StartWallet, because the wallet
 * takes its counts from there as it starts. Restart repeats that reading, which tells a saved
 * change from one held only in memory. Energy also decides whether the recharge countdown runs, so
 * the energy tests check both components together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "engine/core/Log.h"
#include "WalletFixture.h"

namespace hog {
namespace {

// Adds nothing to the fixture; TEST_F takes the suite's name from the class, so these tests need
// one of their own.
class CurrenciesControllerTest : public testing::WalletFixture {};

// No count is seeded here, so every number below is a default. The countdown holds a whole refill
// of 120 s even while it stands still.
TEST_F(CurrenciesControllerTest, FreshInstallStartsWithTheDefaultWalletAndAFullBar) {
    StartWallet();
    EXPECT_EQ(Currencies().GetCoinsCount(), 2000);
    EXPECT_EQ(Currencies().GetEnergyCount(), 60);
    EXPECT_EQ(Currencies().GetMaxEnergyCount(), 60);
    EXPECT_EQ(Currencies().GetStarsCount(), 0);
    EXPECT_EQ(Currencies().GetTimeHintCount(), 4);
    EXPECT_EQ(Currencies().GetLupeHintCount(), 4);
    EXPECT_EQ(countdown->GetText(), "Full");
    EXPECT_FALSE(Recharge().IsTimerRunning());
    EXPECT_FLOAT_EQ(Recharge().GetRemainingTime(), 120);
    const std::optional<std::string> firstOpen = GamePreferences::Get(PrefKeys::FIRST_OPEN_DATE);
    ASSERT_TRUE(firstOpen.has_value());
    EXPECT_EQ(*firstOpen, NowStored());
    // With the top bit set, the 64-bit value reads as negative when parsed as signed, so the sign
    // alone shows that the date was stored as local time.
    EXPECT_LT(std::stoll(*firstOpen), 0) << "a local date-time is stored with its top bit set";

    // Written once: a later start keeps the first one.
    Restart(3600);
    EXPECT_EQ(GamePreferences::Get(PrefKeys::FIRST_OPEN_DATE), firstOpen);
}

// Each count is moved off its default first, so a restart that fell back to defaults would show:
// 2000 + 55 = 2055 coins, 0 + 3 stars, 4 + 2 = 6 hourglass hints, 4 - 1 = 3 magnifiers and 60 - 10
// = 50 energy.
TEST_F(CurrenciesControllerTest, EveryCountIsReadBackFromTheStoreAfterARestart) {
    StartWallet();
    Currencies().AddCoins(55, false);
    Currencies().AddStars(3);
    Currencies().AddTimeHint(2, false);
    ASSERT_TRUE(Currencies().UseLupeHint());
    ASSERT_TRUE(Currencies().UseEnergy(10));
    Restart();
    EXPECT_EQ(Currencies().GetCoinsCount(), 2055);
    EXPECT_EQ(Currencies().GetStarsCount(), 3);
    EXPECT_EQ(Currencies().GetTimeHintCount(), 6);
    EXPECT_EQ(Currencies().GetLupeHintCount(), 3);
    EXPECT_EQ(Currencies().GetEnergyCount(), 50);
    EXPECT_TRUE(Recharge().IsTimerRunning()) << "below the maximum the countdown runs";
}

TEST_F(CurrenciesControllerTest, SpendingMoreThanTheStockOrANegativeAmountIsRefusedAndChangesNothing) {
    Store().SetInt(Global("coins_pref"), 599);
    Store().SetInt(Global("stars_pref"), 4);
    StoreEnergy(9);
    Store().SetInt(Global("time_hint_pref"), 0);
    Store().SetInt(Global("lupe_hint_pref"), -3);  // a damaged store
    StartWallet();
    // Added after the start, so the recorder holds no call made while the wallet was starting.
    auto* panels = stage::Object::Create("Panels")->AddComponent<testing::RecordingWalletPanels>();

    struct Case {
        const char* what;
        std::function<bool()> spend;
    };
    // The short cases miss by exactly one: 600 of 599 coins, 10 of 9 energy, 5 of 4 stars. The
    // negative ones matter because a plain subtraction would pay out: 599 - (-100) gives 699
    // coins.
    const Case cases[] = {
        {"coins short by one", [&] { return Currencies().UseCoins(600); }},
        {"negative coins", [&] { return Currencies().UseCoins(-100); }},
        {"energy short", [&] { return Currencies().UseEnergy(10); }},
        {"negative energy", [&] { return Currencies().UseEnergy(-5); }},
        {"stars short", [&] { return Currencies().UseStars(5, true); }},
        {"negative stars", [&] { return Currencies().UseStars(-1, true); }},
        {"no hourglass hint", [&] { return Currencies().UseTimeHint(); }},
        {"a negative magnifier stock", [&] { return Currencies().UseLupeHint(); }},
    };
    // All cases share one wallet and the recorder is not cleared between them, so a single wrong
    // change or refresh also fails the cases after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.spend());
        EXPECT_EQ(Currencies().GetCoinsCount(), 599);
        EXPECT_EQ(Currencies().GetEnergyCount(), 9);
        EXPECT_EQ(Currencies().GetStarsCount(), 4);
        EXPECT_EQ(Currencies().GetTimeHintCount(), 0);
        EXPECT_EQ(Currencies().GetLupeHintCount(), 0);  // read as the nearest reachable count
        // The count reads as 0 but the store keeps -3: a refused spend must not write the clamped
        // value back.
        EXPECT_EQ(StoredInt("lupe_hint_pref"), -3);
        EXPECT_EQ(StoredInt("coins_pref"), 599);
        EXPECT_EQ(StoredInt("energy_pref"), 9);
        EXPECT_EQ(StoredInt("stars_pref"), 4);
        EXPECT_TRUE(panels->calls.empty());
    }

    // The exact amount is enough.
    EXPECT_TRUE(Currencies().UseCoins(599));
    EXPECT_EQ(Currencies().GetCoinsCount(), 0);
    EXPECT_TRUE(Currencies().UseEnergy(9));
    EXPECT_EQ(StoredInt("energy_pref"), 0);
}

TEST_F(CurrenciesControllerTest, CountsOutOfReachAreReadClampedAndLeftStoredUntilThePlayerChangesThem) {
    struct Stored {
        const char* name;
        int32_t value;
        int32_t read;
    };
    // Negative counts read as 0, while a maximum above the ceiling reads as the ceiling, 5000 as
    // 100. The lowest int32 is included as the furthest a stored count can be from the valid
    // range.
    const Stored stored[] = {
        {"coins_pref", -250, 0},
        {"stars_pref", -3, 0},
        {"time_hint_pref", std::numeric_limits<int32_t>::min(), 0},
        {"lupe_hint_pref", -1, 0},
        {"energy_pref", std::numeric_limits<int32_t>::min(), 0},
        {"max_energy_pref", 5000, 100},
    };
    for (const Stored& s : stored) Store().SetInt(Global(s.name), s.value);
    // Must exist before StartWallet, since the clamping messages are logged during the start.
    stage::LogCapture log;
    StartWallet();
    EXPECT_EQ(Currencies().GetCoinsCount(), 0);
    EXPECT_EQ(Currencies().GetStarsCount(), 0);
    EXPECT_EQ(Currencies().GetTimeHintCount(), 0);
    EXPECT_EQ(Currencies().GetLupeHintCount(), 0);
    EXPECT_EQ(Currencies().GetEnergyCount(), 0);
    EXPECT_EQ(Currencies().GetMaxEnergyCount(), 100);
    for (const Stored& s : stored) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(StoredInt(s.name), s.value);  // starting changes nothing stored
    }
    EXPECT_TRUE(log.Contains("WALLET", "stored coins -250 is out of reach; read as 0"));
    EXPECT_TRUE(log.Contains("WALLET", "stored energy -2147483648 is out of reach; read as 0"));

    // Spending from a clamped count is refused as from an empty one; earning starts from it.
    EXPECT_FALSE(Currencies().UseCoins(1));
    // Earning counts from the clamped value, 0 + 40 = 40, and not from the stored one, which would
    // give -250 + 40 = -210. This first real change is also what replaces the damaged entry.
    Currencies().AddCoins(40, false);
    EXPECT_EQ(StoredInt("coins_pref"), 40);
    Currencies().AddStars(1);
    EXPECT_EQ(StoredInt("stars_pref"), 1);
}

// Grants saturate instead of wrapping round to a negative count. Coins start 10 below the limit,
// so 1000 more would overflow; stars first land exactly on the limit, and then one more must leave
// them there.
TEST_F(CurrenciesControllerTest, GrantsStopAtTheLargestStorableCount) {
    Store().SetInt(Global("coins_pref"), std::numeric_limits<int32_t>::max() - 10);
    StartWallet();
    Currencies().AddCoins(1000, true);
    Currencies().AddStars(std::numeric_limits<int32_t>::max());
    Currencies().AddStars(1);
    EXPECT_EQ(Currencies().GetCoinsCount(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(StoredInt("coins_pref"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Currencies().GetStarsCount(), std::numeric_limits<int32_t>::max());
}

TEST_F(CurrenciesControllerTest, EnergyGrantsFillToTheMaximumOrOverloadPastIt) {
    struct Case {
        const char* what;
        int start;
        int count;
        bool canOverload;
        int expected;
        bool full;  // the countdown stopped and reads "Full"
    };
    // The maximum is the default 60 throughout. Without overload a grant is cut at it, so 58 + 5
    // gives 60 and not 63, but a bar already above it is not pulled down: 90 stays 90. With
    // overload the sum stands, 68 + 30 = 98.
    const Case cases[] = {
        {"a shop grant at a full bar overloads", 60, 30, true, 90, true},
        {"an overloaded bar takes more", 68, 30, true, 98, true},
        {"the recharge fills only to the maximum", 58, 5, false, 60, true},
        {"a full bar takes nothing without overload", 60, 5, false, 60, true},
        {"an overloaded bar takes nothing without overload", 90, 1, false, 90, true},
        {"below the maximum a small grant", 40, 5, false, 45, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreEnergy(c.start);
        StartWallet();
        Currencies().AddEnergy(c.count, c.canOverload, true);
        EXPECT_EQ(Currencies().GetEnergyCount(), c.expected);
        EXPECT_EQ(StoredInt("energy_pref"), c.expected);
        EXPECT_EQ(Recharge().IsTimerRunning(), !c.full);
        if (c.full) {
            EXPECT_EQ(countdown->GetText(), "Full");
        }
        // The wallet survives until it is cleared, and creating one again hands back the existing
        // one, so without this the next case would not start from its own stored energy.
        stage::World::Clear();
    }
}

TEST_F(CurrenciesControllerTest, AnOverloadedBarKeepsTheCountdownStillUntilEnergyDropsBelowTheMaximum) {
    StartWallet();
    Currencies().AddEnergy(30, true, true);
    ASSERT_EQ(Currencies().GetEnergyCount(), 90);
    // 1200 frames of 0.25 s make 300 s, enough for two refills of 120 s if the countdown were
    // running.
    StepFrames(1200, 0.25f);
    EXPECT_EQ(Currencies().GetEnergyCount(), 90);
    EXPECT_EQ(countdown->GetText(), "Full");

    // 90 - 30 lands exactly on the maximum, which still counts as full; only the next spend, down
    // to 50, sets the countdown going.
    ASSERT_TRUE(Currencies().UseEnergy(30));
    EXPECT_FALSE(Recharge().IsTimerRunning()) << "60/60 is still full";
    ASSERT_TRUE(Currencies().UseEnergy(10));
    EXPECT_TRUE(Recharge().IsTimerRunning());
    EXPECT_FLOAT_EQ(Recharge().GetRemainingTime(), 120) << "the countdown runs on from where the full bar left it";
}

TEST_F(CurrenciesControllerTest, IncreaseBarFillsToAHundredForEveryLaterStart) {
    StoreEnergy(35);
    StartWallet();
    Currencies().IncreaseBar();
    EXPECT_EQ(Currencies().GetEnergyCount(), 100);
    EXPECT_EQ(Currencies().GetMaxEnergyCount(), 100);
    EXPECT_EQ(StoredInt("max_energy_pref"), 100);
    EXPECT_EQ(countdown->GetText(), "Full");
    EXPECT_FALSE(Recharge().IsTimerRunning());

    // Spending to 50 makes the restart show both values separately: the raised maximum is read
    // back as 100, and the bar is not refilled to it.
    ASSERT_TRUE(Currencies().UseEnergy(50));
    Restart();
    EXPECT_EQ(Currencies().GetMaxEnergyCount(), 100);
    EXPECT_EQ(Currencies().GetEnergyCount(), 50);
}

TEST_F(CurrenciesControllerTest, StarsSpentButNotCommittedComeBackAfterARestart) {
    Store().SetInt(Global("stars_pref"), 7);
    StartWallet();
    // With false the spend stays in memory: the count drops to 7 - 5 = 2 while the store still
    // holds 7, which is what the restart brings back.
    ASSERT_TRUE(Currencies().UseStars(5, false));
    EXPECT_EQ(Currencies().GetStarsCount(), 2);
    EXPECT_EQ(StoredInt("stars_pref"), 7);
    Restart();
    EXPECT_EQ(Currencies().GetStarsCount(), 7);

    // Once the task commits the spend, it stays spent.
    ASSERT_TRUE(Currencies().UseStars(5, false));
    // Writes the reduced count to the store; without this call the restart would bring back 7 as
    // it did above.
    Currencies().SaveStarsCount();
    Restart();
    EXPECT_EQ(Currencies().GetStarsCount(), 2);
}

TEST_F(CurrenciesControllerTest, EachChangeRefreshesOnlyTheReadOutsItConcerns) {
    StoreEnergy(50);
    Store().SetInt(Global("stars_pref"), 10);
    StartWallet();
    auto* panels = stage::Object::Create("Panels")->AddComponent<testing::RecordingWalletPanels>();
    using Calls = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void()> change;
        Calls expected;
    };
    // The cases run in order on one wallet, so each spend is covered by the stock or by the grant
    // before it. The lists are compared whole, so the order and the number of repeated refreshes
    // count too, and an empty list means that no panel may be touched.
    const Case cases[] = {
        {"coins granted with panels", [&] { Currencies().AddCoins(5, true); }, {"Coins.Update", "Coins.Update"}},
        {"coins granted quietly", [&] { Currencies().AddCoins(5, false); }, {}},
        {"coins spent", [&] { Currencies().UseCoins(5); }, {"Coins.Update"}},
        {"stars granted", [&] { Currencies().AddStars(1); }, {"Stars.Update"}},
        {"stars spent", [&] { Currencies().UseStars(1, false); }, {"Hints.Update", "Coins.Update", "Coins.Update"}},
        {"energy granted", [&] { Currencies().AddEnergy(3, false, false); }, {"Energy.Update", "Energy.Animate 3"}},
        {"energy spent", [&] { Currencies().UseEnergy(3); }, {}},
        {"hint granted with panels", [&] { Currencies().AddLupeHint(1, true); }, {"Hints.Update"}},
        {"hint granted quietly", [&] { Currencies().AddTimeHint(1, false); }, {}},
        {"hint used", [&] { Currencies().UseTimeHint(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panels->calls.clear();
        c.change();
        EXPECT_EQ(panels->calls, c.expected);
    }

    // A full bar still animates the amount asked for, though nothing was added.
    Currencies().AddEnergy(100, false, true);
    // The bar is at 60 by now: the cases leave 50 + 3 - 3 = 50, and the grant of 100 is cut at the
    // maximum. Clearing here keeps that grant's own calls out of the comparison.
    panels->calls.clear();
    Currencies().AddEnergy(7, false, true);
    EXPECT_EQ(panels->calls, (Calls{"Energy.Update", "Energy.Animate 7"}));

    // A hidden screen is not refreshed.
    panels->GetObject()->SetActive(false);
    panels->calls.clear();
    Currencies().UpdatePanelInfo();
    EXPECT_TRUE(panels->calls.empty());
}

TEST_F(CurrenciesControllerTest, ASecondWalletDestroysItselfAndTheFirstSurvivesSceneChanges) {
    StartWallet();
    EXPECT_TRUE(Currencies().GetObject()->IsSurviving());
    EXPECT_TRUE(Recharge().GetObject()->IsSurviving());
    Currencies().AddCoins(1, false);
    auto* second = stage::Object::Create("Wallet 2")->AddComponent<CurrenciesController>();
    auto* secondRecharge = stage::Object::Create("Recharge 2")->AddComponent<EnergyAutoRecharge>();
    // The references turn false once their objects are destroyed, whereas the raw pointers would
    // dangle after the frames below and could not be checked.
    const stage::Ref<CurrenciesController> secondRef(second);
    const stage::Ref<EnergyAutoRecharge> secondRechargeRef(secondRecharge);
    StepFrames(2, FRAME);
    EXPECT_FALSE(secondRef);
    EXPECT_FALSE(secondRechargeRef);
    EXPECT_EQ(CurrenciesController::Instance.Get(), &Currencies());
    EXPECT_EQ(EnergyAutoRecharge::Instance.Get(), &Recharge());
    // 2000 + 1: the coin granted before the duplicate appeared is still there, so the second
    // wallet neither replaced nor reset the first.
    EXPECT_EQ(Currencies().GetCoinsCount(), 2001);

    // The start-up run again makes nothing new.
    const WalletBootstrap::Wallet again = WalletBootstrap::CreateWallet();
    EXPECT_EQ(again.currencies, &Currencies());
    EXPECT_EQ(again.recharge, &Recharge());
}

// A maximum of 0 is not clamped to the nearest limit as 5000 is, but replaced by the default 60.
// Energy was never stored here, so it starts full at that same value.
TEST_F(CurrenciesControllerTest, AnUnusableStoredMaximumFallsBackToSixty) {
    Store().SetInt(Global("max_energy_pref"), 0);
    stage::LogCapture log;
    StartWallet();
    EXPECT_EQ(Currencies().GetMaxEnergyCount(), 60);
    EXPECT_EQ(Currencies().GetEnergyCount(), 60);
    EXPECT_TRUE(log.Contains("WALLET", "maximum energy"));
}

}  // namespace
}  // namespace hog
