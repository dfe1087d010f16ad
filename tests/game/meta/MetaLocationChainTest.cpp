// The agency's rooms one after another, each fetched from nginx with the production rules: a
// room's unlock task stores the next room as reached and unlocked, plays the room's reward and
// takes the player there, and a later start opens on it; the balcony's last task gives the
// final reward once, even when the game is left with the box on screen; the navigation panel
// shows every room's progress.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/Settings.h"
#include "game/content/AssetLoader.h"
#include "game/content/WarningDialogsController.h"
#include "game/economy/CurrenciesController.h"
#include "game/economy/RewardGrants.h"
#include "game/meta/MetaGameController.h"
#include "game/meta/MetaGameLocation.h"
#include "game/meta/MetaGameTask.h"
#include "game/meta/MetaTasksController.h"
#include "game/support/MetaServedGame.h"
#include "support/SourceDir.h"

namespace hog::testing {
namespace {

using nlohmann::json;

constexpr const char* TASKS_BUTTON = "MetaCanvas/UiElements/TasksButton";
constexpr const char* OPEN_GIFT = "MetaCanvas/MetaRewardBox/OpenGift";

// The tasks of each cluster of a location, as its template lists them.
std::vector<int> ClusterSizes(int index) {
    const std::string file = index == 1 ? stage::testing::SourceDir() + "/assets/resources/EpisodePrefabs/MetaGame/1.template.json"
                                        : stage::testing::SourceDir() + "/assets/downloadable/meta_game_" +
                                              std::to_string(index) + "/" + std::to_string(index) + ".template.json";
    std::ifstream in(file);
    const json root = json::parse(in, nullptr, false);
    std::vector<int> sizes;
    const std::function<void(const json&)> walk = [&](const json& o) {
        for (const json& c : o.value("components", json::array())) {
            if (c.value("type", "") == "Cluster") sizes.push_back(int(c["_tasksForCurrCluster"].size()));
        }
        for (const json& child : o.value("children", json::array())) walk(child);
    };
    walk(root);
    return sizes;
}

class MetaLocationChain : public MetaServedGame {
protected:
    // Every location before `reached` finished and its reward collected; `reached` itself with
    // its last `left` tasks still to buy, the ones before them bought in order.
    static void StoreReached(int reached, int left) {
        json progress = json::array();
        for (int i = 0; i < MetaGameLocation::sTotalLocationsCount; ++i) {
            json entry = {{"reachedClusterIndex", 0}, {"tasksCompletedStates", json::array()},
                          {"choosedVersions", {{"locationTasks", json::array()}}}};
            if (i >= 1 && i <= reached) {
                const std::vector<int> sizes = ClusterSizes(i);
                int done = MetaGameLocation::GetLocationByIndex(i).GetTotalTasksCount() - (i == reached ? left : 0);
                // Whole clusters first; the last one reached keeps its flags.
                int cluster = 0;
                while (cluster + 1 < int(sizes.size()) && done >= sizes[size_t(cluster)]) done -= sizes[size_t(cluster++)];
                std::vector<bool> flags(size_t(sizes[size_t(cluster)]), false);
                for (int k = 0; k < done && k < int(flags.size()); ++k) flags[size_t(k)] = true;
                entry["reachedClusterIndex"] = cluster;
                entry["tasksCompletedStates"] = flags;
            }
            progress.push_back(entry);
        }
        Store().SetString(Global("META_PROGRESS"), json{{"progress", progress}}.dump());
        for (int i = 1; i <= reached; ++i) {
            const MetaGameLocation& location = MetaGameLocation::GetLocationByIndex(i);
            Store().SetInt(location.GetPrefPrefix() + Global("LOCATION_IS_UNLOCKED"), 1);
            Store().SetInt(location.GetPrefPrefix() + Global("PASSED_TASKS_COUNT"),
                           location.GetTotalTasksCount() - (i == reached ? left : 0));
            if (i < reached) Store().SetInt(RewardGrants::GrantedKey(RewardGrants::MetaRewardId(i)), 1);
        }
        Store().SetInt(Global("REACHED_META_LOCATION"), reached);
        MetaGameLocation::ReloadStoredValues();
    }

    // Into the meta game from the packages screen, as a fresh start reads the store.
    static bool Enter(int index) {
        MetaGameLocation::ReloadStoredValues();
        LevelLoaderManager::Instance->LoadMetaGameScreen();
        const bool shown = StepUntil([index] { return LocationShown(index); }, 3000);
        stage::FrameLoop::Advance(0.5, FRAME);
        return shown;
    }

    static void Leave() {
        LevelLoaderManager::Instance->LoadPackagesScreen();
        StepUntil([] { return stage::SceneManager::CurrentSceneName() == "PackagesScene"; }, 900);
    }

    // Buys the last open line of the tasks dialog.
    static void BuyLine(int line) {
        TapElement(TASKS_BUTTON);
        stage::FrameLoop::Advance(0.3, FRAME);
        TapElement("MetaCanvas/TasksDialog/Frame/TaskLine_" + std::to_string(line) + "/Buy");
    }

    static int Coins() { return CurrenciesController::Instance->GetCoinsCount(); }
};

TEST_F(MetaLocationChain, EachRoomsUnlockTaskOpensTheNextWhichALaterStartOpensOn) {
    // The end conversation of each room's unlock task, by room.
    const char* const unlockEnd[] = {"", "", "Unlock_Office", "Unlock_Kitchen", "Unlock_Laboratory", "Unlock_Restroom",
                                     "Unlock_Balcony"};
    for (int room = 2; room <= 6; ++room) {
        SCOPED_TRACE("location " + std::to_string(room));
        StoreReached(room, 1);
        const MetaGameLocation& next = MetaGameLocation::GetLocationByIndex(room + 1);
        ASSERT_FALSE(next.IsUnlocked());
        CurrenciesController::Instance->AddStars(3);
        ASSERT_TRUE(Enter(room)) << "the room never arrived from the server";
        EXPECT_FALSE(Shown(OPEN_GIFT)) << "no reward owed before the unlock";
        // Everything but the way on is done: the room as its player leaves it.
        if (room > 2) TakeShot("meta_location" + std::to_string(room) + "_after");
        const int line = ClusterSizes(room).back() - 1;
        MetaGameTask* unlock = MetaGameController::Instance->GetAvailableTasks()[size_t(line)];
        ASSERT_EQ(unlock->GetTaskType(), MetaTaskType::UNLOCK);
        BuyLine(line);
        ASSERT_TRUE(StepUntil([] { return Shown(OPEN_GIFT); }, 900)) << "the room's reward box";
        // Stored with the purchase, before the reward is even opened.
        EXPECT_EQ(Store().GetInt(Global("REACHED_META_LOCATION"), 0), room + 1);
        EXPECT_EQ(Store().GetInt(next.GetPrefPrefix() + Global("LOCATION_IS_UNLOCKED"), 0), 1);
        EXPECT_EQ(Store().GetInt(MetaGameLocation::GetLocationByIndex(room).GetPrefPrefix() + Global("PASSED_TASKS_COUNT"), 0),
                  MetaGameLocation::GetLocationByIndex(room).GetTotalTasksCount());
        const int coins = Coins();
        TapElement(OPEN_GIFT);
        ASSERT_TRUE(StepUntil([] { return DialogSystemController::isConversationShows; }, 900));
        EXPECT_GT(Coins(), coins) << "the room's bundle";
        EXPECT_TRUE(RewardGrants::WasGranted(RewardGrants::MetaRewardId(room)));
        EXPECT_EQ(DialogSystemController::Instance->GetCurrConversation()->GetName(), unlockEnd[room]);
        PressThroughConversation();
        ASSERT_TRUE(StepUntil([room] { return LocationShown(room + 1); }, 3000)) << "the next room never arrived";
        ASSERT_TRUE(StepUntil([] { return DialogSystemController::isConversationShows; }, 300));
        EXPECT_EQ(DialogSystemController::Instance->GetCurrConversation()->GetName(), "Intro");
        PressThroughConversation();
        stage::FrameLoop::Advance(0.5, FRAME);
        PressThroughConversation();
        TakeShot("meta_location" + std::to_string(room + 1) + "_before");
        // A later start opens on the new room, with nothing owed and its tasks on offer.
        Leave();
        ASSERT_TRUE(Enter(room + 1));
        EXPECT_FALSE(Shown(OPEN_GIFT));
        EXPECT_TRUE(Shown(TASKS_BUTTON));
        EXPECT_TRUE(stage::Files::Exists(AssetLoader::CachePath("Meta", std::to_string(room + 1))));
        Leave();
    }
}

TEST_F(MetaLocationChain, TheBalconysLastTaskGivesTheFinalRewardOnceEvenWhenLeftWithTheBoxOnScreen) {
    StoreReached(7, 1);
    CurrenciesController::Instance->AddStars(3);
    ASSERT_TRUE(Enter(7));
    TakeShot("meta_balcony_before_last");
    const int line = ClusterSizes(7).back() - 1;
    BuyLine(line);
    ASSERT_TRUE(StepUntil([] { return Shown(OPEN_GIFT); }, 900)) << "the final reward before the conversation";
    EXPECT_FALSE(DialogSystemController::isConversationShows);
    EXPECT_EQ(Store().GetInt("balcony_" + Global("PASSED_TASKS_COUNT"), 0), 12);
    EXPECT_FALSE(RewardGrants::WasGranted(RewardGrants::MetaRewardId(7)));
    // The game is left (or killed) with the box unopened: what is stored is what a kill leaves.
    const int coins = Coins();
    Leave();
    ASSERT_TRUE(Enter(7));
    ASSERT_TRUE(StepUntil([] { return Shown(OPEN_GIFT); }, 900)) << "the reward is offered again";
    EXPECT_EQ(Coins(), coins);
    TapElement(OPEN_GIFT);
    stage::FrameLoop::Advance(4, FRAME);
    EXPECT_GT(Coins(), coins);
    EXPECT_TRUE(RewardGrants::WasGranted(RewardGrants::MetaRewardId(7)));
    const int rewarded = Coins();
    // Never again, however often the player comes back.
    for (int visit = 0; visit < 2; ++visit) {
        Leave();
        ASSERT_TRUE(Enter(7));
        stage::FrameLoop::Advance(1, FRAME);
        EXPECT_FALSE(Shown(OPEN_GIFT));
        EXPECT_FALSE(Shown(TASKS_BUTTON)) << "nothing left to buy in the finished agency";
        EXPECT_EQ(Coins(), rewarded);
    }
    TakeShot("meta_location7_after");
}

TEST_F(MetaLocationChain, TheNavigationPanelShowsEveryRoomsProgressAndOpensOnlyUnlockedOnes) {
    // The office reached with 5 of its 20 tasks done; the rooms behind it locked.
    StoreReached(3, 15);
    ASSERT_TRUE(Enter(3));
    TapElement("MetaCanvas/UiElements/MapButton");
    stage::FrameLoop::Advance(0.6, FRAME);
    struct Entry {
        int index;
        const char* percent;
        bool unlocked;
    };
    for (const Entry e : {Entry{1, "100%", true}, Entry{2, "100%", true}, Entry{3, "25%", true}, Entry{4, "0%", false},
                          Entry{5, "0%", false}, Entry{6, "0%", false}, Entry{7, "0%", false}}) {
        SCOPED_TRACE(e.index);
        const std::string entry = "MetaCanvas/NavigationPanel/Frame/Location_" + std::to_string(e.index);
        EXPECT_EQ(TextAt(entry + "/Track/Percent"), e.percent);
        EXPECT_EQ(Shown(entry + "/Open"), e.unlocked);
        EXPECT_EQ(Shown(entry + "/Locked"), !e.unlocked);
    }
    TakeShot("meta_navigation_seven");
    // A locked room does nothing; an unlocked one takes the player there.
    TapElement("MetaCanvas/NavigationPanel/Frame/Location_5");
    stage::FrameLoop::Advance(0.5, FRAME);
    EXPECT_EQ(MetaGameController::Instance->GetLocationIndex(), 3);
    TapElement("MetaCanvas/UiElements/MapButton");
    stage::FrameLoop::Advance(0.6, FRAME);
    TapElement("MetaCanvas/NavigationPanel/Frame/Location_2");
    ASSERT_TRUE(StepUntil([] { return LocationShown(2); }, 3000));
    EXPECT_FALSE(Shown(TASKS_BUTTON)) << "a room below the reached one is only looked at";
}

// A reception finished under content whose last task did not open the office yet: the bought
// last task now is the way on, so the office opens, the reception's reward is owed and given.
TEST_F(MetaLocationChain, AReceptionFinishedBeforeItHeldItsUnlockTaskOpensTheOfficeOnTheNextVisit) {
    StoreReached(2, 0);
    ASSERT_FALSE(MetaGameLocation::Office().IsUnlocked());
    ASSERT_TRUE(Enter(2));
    EXPECT_EQ(Store().GetInt(Global("REACHED_META_LOCATION"), 0), 3);
    EXPECT_EQ(Store().GetInt("office_" + Global("LOCATION_IS_UNLOCKED"), 0), 1);
    EXPECT_TRUE(Shown("2/reception_open_office/office_door_open")) << "the door to the office stands open";
    ASSERT_TRUE(StepUntil([] { return Shown(OPEN_GIFT); }, 900)) << "the reception's reward, never given";
    const int coins = Coins();
    TapElement(OPEN_GIFT);
    ASSERT_TRUE(StepUntil([] { return !Shown("MetaCanvas/MetaRewardBox"); }, 900));
    EXPECT_GT(Coins(), coins);
    EXPECT_TRUE(RewardGrants::WasGranted(RewardGrants::MetaRewardId(2)));
    TapWorld(stage::World::FindByPath("2/WayToOffice", true)->GetTransform().GetPosition());
    ASSERT_TRUE(StepUntil([] { return LocationShown(3); }, 3000)) << "the way into the office is open";
    EXPECT_TRUE(Shown(TASKS_BUTTON));
}

}  // namespace
}  // namespace hog::testing
