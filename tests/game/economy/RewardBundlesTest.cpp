// Reward bundles: what a bundle gives and in which order, how chapter gifts take their turn,
// and that each reward's goods reach the wallet exactly once.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/economy/RewardBundle.h"
#include "game/economy/RewardBundlesController.h"
#include "game/economy/RewardGrants.h"
#include "WalletFixture.h"

namespace hog::testing {
namespace {

class RewardBundlesTest : public WalletFixture {
protected:
    // The amounts identify the bundles: chapter bundle i gives 100 * (i + 1) coins and meta bundle
    // i gives i + 1 magnifier hints. A result of 300 coins therefore means the chapter bundle at
    // index 2.
    RewardBundlesController* MakeController(int chapterBundles, int metaBundles = 0) {
        std::vector<std::shared_ptr<RewardBundle>> chapters;
        for (int i = 0; i < chapterBundles; ++i) chapters.push_back(RewardBundle::Make(100 * (i + 1), 0, 0, 0));
        std::vector<std::shared_ptr<RewardBundle>> meta;
        for (int i = 0; i < metaBundles; ++i) meta.push_back(RewardBundle::Make(0, i + 1, 0, 0));
        auto* controller = stage::Object::Create("Bundles")->AddComponent<RewardBundlesController>();
        controller->SetBundles(chapters, meta);
        return controller;
    }
    // Returns the amount of the first reward, whatever its kind, so it suits the coin-only chapter
    // bundles made above. A null or empty bundle gives -1, which no real reward can equal.
    static int Coins(const std::shared_ptr<RewardBundle>& bundle) {
        const auto rewards = bundle ? bundle->GetRewards() : std::vector<RewardItem>{};
        return rewards.empty() ? -1 : rewards.front().second;
    }
};

// The expected lists are compared element by element, so a wrong order fails as well as a wrong
// amount. In the last case the -50 coins and -1 energy drop out together with the zero, leaving
// just the 4 time hints.
TEST_F(RewardBundlesTest, GetRewardsKeepsOnlyTheKindsAboveZeroInTheirFixedOrder) {
    struct Case { int coins, magnifier, time, energy; std::vector<RewardItem> expected; };
    const Case cases[] = {
        {0, 2, 0, 20, {{RewardItemType::LUPE_HINT, 2}, {RewardItemType::ENERGY, 20}}},
        {500, 1, 3, 10, {{RewardItemType::COIN, 500}, {RewardItemType::LUPE_HINT, 1}, {RewardItemType::TIME_HINT, 3},
                         {RewardItemType::ENERGY, 10}}},
        {0, 0, 0, 0, {}},
        // A damaged asset's negative count is no reward (and takes nothing away).
        {-50, 0, 4, -1, {{RewardItemType::TIME_HINT, 4}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RewardBundle::Make(c.coins, c.magnifier, c.time, c.energy)->GetRewards(), c.expected);
    }
}

TEST_F(RewardBundlesTest, ChapterGiftsTakeTheirTurnAndWrapAndSurviveABadStoredIndex) {
    struct Case { int stored; int bundles; int givenCoins; int storedAfter; };
    // With 3 bundles, a stored 2 gives the bundle at index 2, worth 300 coins, and the next index,
    // 3, wraps to 0. A stored 7 or -4 is outside the list, so index 0 is used: 100 coins, and 1 is
    // stored.
    const Case cases[] = {
        {0, 3, 100, 1},
        {2, 3, 300, 0},   // the last bundle, then back to the first
        {0, 1, 100, 0},   // a single bundle is given every time
        {7, 3, 100, 1},   // beyond a shortened list: the turn starts again
        {-4, 3, 100, 1},  // a damaged store
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " of " + std::to_string(c.bundles));
        // The world is cleared so that the controller of the previous case is gone. The store
        // outlives this, which is why the index is written anew for each case.
        stage::World::Clear();
        stage::LogCapture quiet;
        Store().SetInt(Global("REWARD_INDEX_PREF"), c.stored);
        RewardBundlesController* controller = MakeController(c.bundles);
        EXPECT_EQ(Coins(controller->GetRewardBundleForChapter()), c.givenCoins);
        EXPECT_EQ(StoredInt("REWARD_INDEX_PREF"), c.storedAfter);
    }
}

TEST_F(RewardBundlesTest, NoBundlesAndLocationsOutsideTheListGiveNothing) {
    stage::LogCapture log;
    RewardBundlesController* empty = MakeController(0, 0);
    // A nonzero index shows that an empty list leaves the stored turn alone: a reset to 0 or a
    // step to 3 would both fail below.
    Store().SetInt(Global("REWARD_INDEX_PREF"), 2);
    EXPECT_EQ(empty->GetRewardBundleForChapter(), nullptr);
    EXPECT_EQ(StoredInt("REWARD_INDEX_PREF"), 2);
    stage::World::Clear();
    RewardBundlesController* seven = MakeController(3, 7);
    // Locations count from 1 while the list counts from 0, so with seven bundles 0 and 8 are the
    // nearest values outside. Location 1 gives the first bundle, with one hint, and location 7 the
    // last, with seven.
    for (int location : {0, -1, 8, 100}) EXPECT_EQ(seven->GetRewardBundleForMetaGame(location), nullptr) << location;
    for (int location = 1; location <= 7; ++location) {
        const auto bundle = seven->GetRewardBundleForMetaGame(location);
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(bundle->GetRewards(), (std::vector<RewardItem>{{RewardItemType::LUPE_HINT, location}}));
    }
}

TEST_F(RewardBundlesTest, AGrantAddsTheWholeBundleOnceAndOverloadsTheEnergyBar) {
    // The energy goes into the store before the wallet starts, so the wallet begins with 55. The
    // grant of 20 must then reach 75 in full instead of stopping at the bar's limit.
    StoreEnergy(55);
    StartWallet();
    const int coins = Currencies().GetCoinsCount();
    const int lupe = Currencies().GetLupeHintCount();
    const auto items = RewardBundle::Make(0, 2, 0, 20)->GetRewards();
    EXPECT_EQ(RewardGrants::GrantOnce("test_gift", items), RewardGrants::Result::GRANTED);
    EXPECT_EQ(Currencies().GetEnergyCount(), 75);
    EXPECT_EQ(Currencies().GetLupeHintCount(), lupe + 2);
    EXPECT_EQ(Currencies().GetCoinsCount(), coins);
    {
        stage::LogCapture quiet;
        EXPECT_EQ(RewardGrants::GrantOnce("test_gift", items), RewardGrants::Result::ALREADY_GRANTED);
    }
    EXPECT_EQ(Currencies().GetEnergyCount(), 75);
    // What was granted is on disk, and still only once after a restart.
    Restart();
    EXPECT_EQ(Currencies().GetEnergyCount(), 75);
    EXPECT_EQ(Currencies().GetLupeHintCount(), lupe + 2);
    stage::LogCapture quiet;
    EXPECT_EQ(RewardGrants::GrantOnce("test_gift", items), RewardGrants::Result::ALREADY_GRANTED);
    // The identifier decides whether a grant is a repeat, not the goods. The same items under a
    // new identifier are added again, so the hints stand at 2 + 2 above the start.
    EXPECT_EQ(RewardGrants::GrantOnce("another_gift", items), RewardGrants::Result::GRANTED);
    EXPECT_EQ(Currencies().GetLupeHintCount(), lupe + 4);
}

TEST_F(RewardBundlesTest, AGiftShownAgainBeforeItWasOpenedKeepsItsBundleAndTheTurn) {
    StartWallet();
    RewardBundlesController* controller = MakeController(3);
    const std::string gift = RewardGrants::ChapterGiftId("p1_", 4);
    // The first take moves the stored turn from 0 to 1 and ties the bundle to this gift. Without
    // that tie, the second take would return the next bundle, worth 200 coins.
    EXPECT_EQ(Coins(controller->TakeChapterBundle(gift)), 100);
    // The game was left before the box was opened: the replay shows the same bundle and the
    // turn does not move on a second time.
    EXPECT_EQ(Coins(controller->TakeChapterBundle(gift)), 100);
    EXPECT_EQ(StoredInt("REWARD_INDEX_PREF"), 1);
    // Taking the bundle once more for the grant is still a replay, so the turn stays at 1. That is
    // why chapter 5 below gets the bundle at index 1, worth 200 coins, and moves the turn to 2.
    ASSERT_EQ(RewardGrants::GrantOnce(gift, controller->TakeChapterBundle(gift)->GetRewards()),
              RewardGrants::Result::GRANTED);
    // Once given, the gift has nothing more to give; the next chapter's gift takes the next turn.
    EXPECT_EQ(controller->TakeChapterBundle(gift), nullptr);
    EXPECT_EQ(Coins(controller->TakeChapterBundle(RewardGrants::ChapterGiftId("p1_", 5))), 200);
    EXPECT_EQ(StoredInt("REWARD_INDEX_PREF"), 2);
}

TEST_F(RewardBundlesTest, TheAuthoredListsLoadWithCountsNoneBelowZero) {
    // The capture starts before the first load, so the check at the end covers whatever is logged
    // while the controller and the bundles load.
    stage::LogCapture log;
    stage::Object* object = stage::Resources::Instantiate("Economy/RewardBundlesController");
    ASSERT_NE(object, nullptr);
    const RewardBundlesController* controller = object->GetComponent<RewardBundlesController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_GE(controller->GetChapterBundlesCount(), 1);
    // The count is exact because a location number picks its bundle by position: one more or one
    // fewer entry changes which locations have a reward.
    EXPECT_EQ(controller->GetMetaGameBundlesCount(), 7);
    for (const char* name : {"ChapterGift_1", "ChapterGift_2", "ChapterGift_3", "MetaLocation_1", "MetaLocation_7"}) {
        // The bundles are loaded by path, apart from the controller, so a missing or empty asset
        // is reported under its own name.
        const auto bundle = stage::Resources::Load<RewardBundle>(std::string("Economy/RewardBundles/") + name);
        ASSERT_NE(bundle, nullptr) << name;
        EXPECT_FALSE(bundle->GetRewards().empty()) << name;
    }
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace hog::testing
