// The reception, the first downloadable location: fetched from nginx with the production rules
// when the player reaches it, set up with fresh version lists, renovated with stars, and left
// for the street through the way drawn in it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/Settings.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/AssetLoader.h"
#include "game/content/WarningDialogsController.h"
#include "game/economy/CurrenciesController.h"
#include "game/economy/RewardGrants.h"
#include "game/meta/MetaGameController.h"
#include "game/meta/MetaGameLocation.h"
#include "game/meta/MetaGameTask.h"
#include "game/meta/MetaTasksController.h"
#include "game/support/MetaServedGame.h"

namespace hog::testing {
namespace {

using nlohmann::json;

class MetaReceptionDownload : public MetaServedGame {
protected:
    // The street finished and the reception reached, as the unlock task leaves them.
    static void StoreReceptionReached() {
        json progress = json::array();
        for (int i = 0; i < 8; ++i) {
            json versions = json::array();
            if (i == 1) {
                for (int n : {3, 3, 3, 4}) versions.push_back({{"versions", std::vector<int>(size_t(n), 0)}});
            }
            progress.push_back({{"reachedClusterIndex", i == 1 ? 3 : 0},
                                {"tasksCompletedStates", i == 1 ? std::vector<bool>{true, true, true, true} : std::vector<bool>{}},
                                {"choosedVersions", {{"locationTasks", versions}}}});
        }
        Store().SetString(Global("META_PROGRESS"), json{{"progress", progress}}.dump());
        Store().SetInt("outdoor_" + Global("LOCATION_IS_UNLOCKED"), 1);
        Store().SetInt("outdoor_" + Global("PASSED_TASKS_COUNT"), 13);
        Store().SetInt("reception_" + Global("LOCATION_IS_UNLOCKED"), 1);
        Store().SetInt(Global("REACHED_META_LOCATION"), 2);
        // The street's reward was collected on the way in.
        Store().SetInt(RewardGrants::GrantedKey(RewardGrants::MetaRewardId(1)), 1);
    }
};

TEST_F(MetaReceptionDownload, TheReachedReceptionDownloadsIsRenovatedAndLeadsBackToTheStreet) {
    StoreReceptionReached();
    MetaGameLocation::ReloadStoredValues();
    CurrenciesController::Instance->AddStars(3);
    LevelLoaderManager::Instance->LoadMetaGameScreen();
    ASSERT_TRUE(StepUntil([] { return LocationShown(2); }, 3000)) << "the reception never arrived";
    stage::FrameLoop::Advance(0.5, FRAME);
    EXPECT_TRUE(stage::Files::Exists(AssetLoader::CachePath("Meta", "2")));
    MetaTasksController* tasks = MetaGameController::Instance->GetTasksController();
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->GetTasksCount(), 18);
    EXPECT_EQ(tasks->GetClustersCount(), 5);
    const json stored = json::parse(Store().GetString(Global("META_PROGRESS"), "{}"))["progress"][2];
    ASSERT_EQ(stored["choosedVersions"]["locationTasks"].size(), 5u) << "fresh lists before any task is bought";
    EXPECT_EQ(stored["choosedVersions"]["locationTasks"][0]["versions"], json::array({0, 0, 0, 0}));
    TakeShot("meta_reception_before");

    // The muddy floor cleaned: the broom walks, the mud fades out.
    TapElement("MetaCanvas/UiElements/TasksButton");
    stage::FrameLoop::Advance(0.3, FRAME);
    TapElement("MetaCanvas/TasksDialog/Frame/TaskLine_0/Buy");
    stage::FrameLoop::Advance(6, FRAME);
    const auto* mud = stage::World::FindByPath("2/floor_dirt", true)->GetComponent<stage::SpriteRenderer>();
    EXPECT_LT(mud->GetColor().a, 0.01f);
    PressThroughConversation();
    TakeShot("meta_reception_after_cleaning");
    EXPECT_EQ(json::parse(Store().GetString(Global("META_PROGRESS"), "{}"))["progress"][2]["tasksCompletedStates"],
              json::array({true, false, false, false}));
    EXPECT_EQ(Store().GetInt("reception_" + Global("PASSED_TASKS_COUNT"), 0), 1);

    // The way drawn to the office is locked: it only shakes its padlock.
    TapWorld(stage::World::FindByPath("2/WayToOffice", true)->GetTransform().GetPosition());
    stage::FrameLoop::Advance(0.2, FRAME);
    EXPECT_EQ(MetaGameController::Instance->GetLocationIndex(), 2);
    // The way back to the street is open.
    TapWorld(stage::World::FindByPath("2/WayToOutdoor", true)->GetTransform().GetPosition());
    ASSERT_TRUE(StepUntil([] { return LocationShown(1); }, 900));
    EXPECT_FALSE(Shown("MetaCanvas/UiElements/TasksButton")) << "no tasks to buy in a location below the reached one";
}

}  // namespace
}  // namespace hog::testing
