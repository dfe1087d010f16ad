// The "MetaGame" scene of the booted game, driven through the input queue: the first visit, a
// purchase refused for want of stars, one end per effect, the last cluster's tasks kept, and the
// unlock of the reception whose download fails into its warning.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/services/AnalyticsService.h"

#include "engine/core/Log.h"
#include "game/content/WarningDialogsController.h"
#include "game/economy/CurrenciesController.h"
#include "game/menus/CustomToast.h"
#include "game/meta/MetaGameController.h"
#include "game/meta/MetaGameLocation.h"
#include "game/meta/MetaGameTask.h"
#include "game/meta/MetaProgressController.h"
#include "game/meta/MetaTasksController.h"
#include "engine/ui/UiImage.h"
#include "game/support/BootedGame.h"

namespace hog::testing {
namespace {

using nlohmann::json;

constexpr const char* TASKS_BUTTON = "MetaCanvas/UiElements/TasksButton";
// A prefix, not a whole path: tests append the zero-based line number and, to press the button,
// "/Buy".
constexpr const char* LINES = "MetaCanvas/TasksDialog/Frame/TaskLine_";

// Each test starts on the packages screen. A test that wants a returning player calls StoreStreet
// before EnterMeta, because the scene is built from what the store holds on entry; stars are added
// only afterwards, through the running controller.
class MetaScene : public BootedGame {
protected:
    // A failed boot is a fatal failure here, so gtest skips the test body instead of running it
    // against a half-started game.
    void SetUp() override {
        BootedGame::SetUp();
        ASSERT_TRUE(BootToPackages("en"));
    }

    // The street with its first clusters done and these flags in the reached one, as a
    // returning player left it.
    static void StoreStreet(int reachedCluster, std::vector<bool> flags, int passed) {
        // One entry per cluster, with one chosen version per task: 3 + 3 + 3 + 4 makes the
        // street's 13 tasks, all on version 0. These sizes must match what the game writes itself,
        // which the first-visit test compares literally.
        json versions = json::array();
        for (int n : {3, 3, 3, 4}) versions.push_back({{"versions", std::vector<int>(size_t(n), 0)}});
        json progress = json::array();
        // Eight location records are written, but only index 1, the street, has content.
        // StoredStreet reads the same index back.
        for (int i = 0; i < 8; ++i) {
            progress.push_back({{"reachedClusterIndex", i == 1 ? reachedCluster : 0},
                                {"tasksCompletedStates", i == 1 ? flags : std::vector<bool>{}},
                                {"choosedVersions", {{"locationTasks", i == 1 ? versions : json::array()}}}});
        }
        Store().SetString(Global("META_PROGRESS"), json{{"progress", progress}}.dump());
        Store().SetInt("outdoor_" + Global("LOCATION_IS_UNLOCKED"), 1);
        // The caller keeps this count in step with the other two arguments; nothing here checks
        // it. Cluster 3 with one flag set means 3 x 3 + 1 = 10 passed tasks, cluster 2 with two
        // flags means 8.
        Store().SetInt("outdoor_" + Global("PASSED_TASKS_COUNT"), passed);
    }

    static bool EnterMeta() {
        // Has to come before the load, so that the scene starts from the values just written
        // straight into the store.
        MetaGameLocation::ReloadStoredValues();
        LevelLoaderManager::Instance->LoadMetaGameScreen();
        // The scene name alone is not enough: the controller must exist and the loading animation
        // must be gone before a test taps anything. Gives false if that has not happened within
        // 900 frames.
        return stage::FrameLoop::RunUntil(
            [] {
                return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::METAGAME_SCENE_NAME &&
                       MetaGameController::sInstantiated && MetaGameController::Instance &&
                       !(LoadingAnimation::Instance && LoadingAnimation::Instance->IsShown());
            },
            900, FRAME);
    }

    // How many logged analytics events contain this text.
    size_t EventsWith(const std::string& text) const {
        // Events still waiting to be written would be missing from the file without this.
        stage::AnalyticsService::Flush();
        std::ifstream file(_folder / "analytics.jsonl");
        size_t count = 0;
        // Counts lines, not occurrences, and matches any part of a line. "outdoor_" would
        // therefore also count "loc_1_task_outdoor_new_windows", so it singles out the unlock
        // event only while no task has been bought.
        for (std::string line; std::getline(file, line);) count += line.find(text) != std::string::npos;
        return count;
    }

    // Reads the saved text rather than the controller's state, so it proves what would survive a
    // restart. With nothing saved, the "{}" fallback leads to a null value, which equals none of
    // the expected arrays.
    static json StoredStreet() {
        return json::parse(Store().GetString(Global("META_PROGRESS"), "{}"), nullptr, false)["progress"][1];
    }

    // Opens the tasks dialog and presses the buy button of a line.
    static void Buy(int line) {
        // Expects the dialog to be closed. Where a test has already opened it, the line's button
        // is tapped directly instead.
        TapElement(TASKS_BUTTON);
        stage::FrameLoop::Advance(0.3, FRAME);
        TapElement(std::string(LINES) + std::to_string(line) + "/Buy");
    }
};

// The store is left untouched here, so the unlock flag and the version table must come from the
// game itself. The order is fixed: Intro, then Cluster_1, and the arrow only after both have been
// pressed through.
TEST_F(MetaScene, AFirstVisitOpensTheStreetWithItsIntroThenTheFirstClusterAndItsArrow) {
    ASSERT_TRUE(EnterMeta());
    EXPECT_EQ(Store().GetInt("outdoor_" + Global("LOCATION_IS_UNLOCKED"), 0), 1);
    const json street = StoredStreet();
    EXPECT_EQ(street["choosedVersions"]["locationTasks"],
              json::parse(R"([{"versions":[0,0,0]},{"versions":[0,0,0]},{"versions":[0,0,0]},{"versions":[0,0,0,0]}])"));
    EXPECT_TRUE(DialogSystemController::isConversationShows) << "the street's intro";
    EXPECT_TRUE(Shown("MetaCanvas/UiElements/TasksButton/NewTask"));
    EXPECT_EQ(DialogSystemController::Instance->GetCurrConversation()->GetName(), "Intro");
    PressThroughConversation();
    // The second conversation does not follow in the same frame; half a second is allowed for it
    // to start.
    stage::FrameLoop::Advance(0.5, FRAME);
    ASSERT_TRUE(DialogSystemController::Instance->GetCurrConversation());
    EXPECT_EQ(DialogSystemController::Instance->GetCurrConversation()->GetName(), "Cluster_1");
    PressThroughConversation();
    EXPECT_TRUE(Shown("MetaCanvas/UiElements/TasksHint")) << "the arrow at the tasks button";
    TapElement(TASKS_BUTTON);
    EXPECT_FALSE(Shown("MetaCanvas/UiElements/TasksHint")) << "gone once the dialog opens";
    EXPECT_TRUE(Shown("MetaCanvas/TasksDialog"));
    EXPECT_EQ(TextAt("MetaCanvas/TasksDialog/Frame/Track/Percent"), "0%");
    EXPECT_EQ(EventsWith("meta_game_tut_started"), 1u);
    EXPECT_EQ(EventsWith("outdoor_"), 1u) << "location_unlocked for the street";
    // A later visit plays no intro and logs neither again.
    LevelLoaderManager::Instance->LoadPackagesScreen();
    // Waits for the packages scene to be current, as EnterMeta's condition could otherwise already
    // hold for the visit that is just ending.
    stage::FrameLoop::RunUntil([] { return stage::SceneManager::CurrentSceneName() == "PackagesScene"; }, 600, FRAME);
    ASSERT_TRUE(EnterMeta());
    EXPECT_FALSE(DialogSystemController::isConversationShows);
    EXPECT_EQ(EventsWith("meta_game_tut_started"), 1u);
    EXPECT_EQ(EventsWith("outdoor_"), 1u);
}

TEST_F(MetaScene, WithTooFewStarsThePurchaseIsRefusedWithTheToastAndNothingChanges) {
    StoreStreet(0, {}, 0);
    ASSERT_TRUE(EnterMeta());
    ASSERT_EQ(CurrenciesController::Instance->GetStarsCount(), 0);
    Buy(0);
    const auto* toast = stage::World::FindByPath("MetaCanvas/TasksDialog/Toast", true)->GetComponent<CustomToast>();
    // Checked straight after the tap, while the toast is still moving. The 2.5 seconds that follow
    // give a late change to the stars or the task time to show up.
    EXPECT_TRUE(toast->IsAnimationStarted()) << "the not-enough-stars toast";
    stage::FrameLoop::Advance(2.5, FRAME);
    EXPECT_EQ(CurrenciesController::Instance->GetStarsCount(), 0);
    EXPECT_FALSE(MetaGameController::Instance->GetAvailableTasks()[0]->IsTaskDone());
    EXPECT_TRUE(Shown(std::string(LINES) + "0")) << "still offered";
    // StoreStreet wrote an empty list, and it is still empty rather than three false flags: a
    // refused purchase leaves the stored record as it was.
    EXPECT_EQ(StoredStreet()["tasksCompletedStates"], json::array());
}

// Each pane has its own fade, but the task may report its end only once; a second report would
// show in the end count or as a second analytics event.
TEST_F(MetaScene, NewWindowsWithTwoPanesFadingInEndTheirTaskOnce) {
    StoreStreet(2, {}, 6);
    ASSERT_TRUE(EnterMeta());
    CurrenciesController::Instance->AddStars(5);
    Buy(0);
    stage::FrameLoop::Advance(4, FRAME);
    EXPECT_EQ(MetaGameController::Instance->GetTaskAnimationEnds(), 1);
    EXPECT_TRUE(DialogSystemController::isConversationShows) << "the task's conversation";
    EXPECT_TRUE(Shown("Location_1/window_clean_left"));
    EXPECT_TRUE(Shown("Location_1/window_clean_right"));
    EXPECT_EQ(CurrenciesController::Instance->GetStarsCount(), 4);
    // The balance is checked in the controller and in the store, with -1 as the fallback so that a
    // missing key cannot pass.
    EXPECT_EQ(Store().GetInt(Global("stars_pref"), -1), 4);
    EXPECT_EQ(Store().GetInt("outdoor_" + Global("PASSED_TASKS_COUNT"), 0), 7);
    EXPECT_EQ(EventsWith("loc_1_task_outdoor_new_windows"), 1u) << "meta_task_completed, once";
}

TEST_F(MetaScene, TasksBoughtInTheLastClusterAreKeptAndNeverOfferedAgain) {
    StoreStreet(3, {true, false, false, false}, 10);
    ASSERT_TRUE(EnterMeta());
    CurrenciesController::Instance->AddStars(5);
    TapElement(TASKS_BUTTON);
    EXPECT_FALSE(Shown(std::string(LINES) + "0")) << "the letterbox is up already";
    EXPECT_TRUE(Shown(std::string(LINES) + "1"));
    EXPECT_EQ(TextAt("MetaCanvas/TasksDialog/Frame/Track/Percent"), "76%") << "10 of 13, truncated";
    // The dialog is already open, so Buy, which begins by tapping the tasks button, is not used.
    TapElement(std::string(LINES) + "1/Buy");
    stage::FrameLoop::Advance(4, FRAME);
    PressThroughConversation();
    // Two of the four tasks are still open, so the reached cluster stays at 3 while the flags grow
    // from one to two.
    EXPECT_EQ(StoredStreet()["reachedClusterIndex"], 3);
    EXPECT_EQ(StoredStreet()["tasksCompletedStates"], json::array({true, true, false, false}));
    // Out and in again: the two bought tasks stay done.
    LevelLoaderManager::Instance->LoadPackagesScreen();
    stage::FrameLoop::RunUntil([] { return stage::SceneManager::CurrentSceneName() == "PackagesScene"; }, 600, FRAME);
    ASSERT_TRUE(EnterMeta());
    TapElement(TASKS_BUTTON);
    EXPECT_FALSE(Shown(std::string(LINES) + "0"));
    EXPECT_FALSE(Shown(std::string(LINES) + "1"));
    EXPECT_TRUE(Shown(std::string(LINES) + "2"));
    EXPECT_TRUE(Shown("Location_1/basket_0"));
}

// Twelve of thirteen tasks are done, so this one purchase finishes the street. The steps depend on
// each other: purchase, reward box, Unlock_Reception conversation, and only then the download.
TEST_F(MetaScene, TheUnlockStoresTheReceptionAsReachedAndItsFailedDownloadEndsInTheWarning) {
    StoreStreet(3, {true, true, true, false}, 12);
    ASSERT_TRUE(EnterMeta());
    CurrenciesController::Instance->AddStars(2);
    stage::LogCapture log;
    Buy(3);
    // The purchase and the bar's extra step for the reward.
    stage::FrameLoop::Advance(3.5, FRAME);
    // The fallback 1 differs from the expected 2, so a key that was never written fails the check.
    EXPECT_EQ(Store().GetInt(Global("REACHED_META_LOCATION"), 1), 2);
    EXPECT_EQ(Store().GetInt("reception_" + Global("LOCATION_IS_UNLOCKED"), 0), 1);
    EXPECT_EQ(Store().GetInt("outdoor_" + Global("PASSED_TASKS_COUNT"), 0), 13);
    EXPECT_EQ(CurrenciesController::Instance->GetStarsCount(), 0);
    // The street's reward box: it flies in, the player opens it and collects the bundle.
    ASSERT_TRUE(Shown("MetaCanvas/MetaRewardBox"));
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown("MetaCanvas/MetaRewardBox/OpenGift"); }, 600, FRAME));
    TakeShot("meta_reward_box");
    // Read just before the box is opened, so that the rise checked below can only come from what
    // follows the tap.
    const int coins = CurrenciesController::Instance->GetCoinsCount();
    TapElement("MetaCanvas/MetaRewardBox/OpenGift");
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return DialogSystemController::isConversationShows; }, 900, FRAME));
    EXPECT_GT(CurrenciesController::Instance->GetCoinsCount(), coins) << "the street's bundle was granted";
    EXPECT_FALSE(Shown("MetaCanvas/TasksDialog"));
    EXPECT_EQ(DialogSystemController::Instance->GetCurrConversation()->GetName(), "Unlock_Reception");
    PressThroughConversation();
    // The reception comes from the content server, which cannot be reached here.
    const bool warned = stage::FrameLoop::RunUntil([] { return WarningDialogsController::sThereIsAnError; }, 900, FRAME);
    EXPECT_TRUE(warned);
    // The controller already points at the reception although its scene has not been set up.
    EXPECT_EQ(MetaGameController::Instance->GetLocationIndex(), 2);
    EXPECT_FALSE(MetaGameController::sInstantiated) << "nothing shown until the download works";
}

// Cluster 1 is reached, so the sign, a task of cluster 0, was finished earlier. No stars are
// added, which makes the reopened choice affordable only if it is free.
TEST_F(MetaScene, HoldingAChosenSignReopensTheChooserFreeAfterAThirdOfASecond) {
    StoreStreet(1, {}, 3);
    ASSERT_TRUE(EnterMeta());
    stage::FrameLoop::Advance(0.5, FRAME);
    const stage::Object* sign = stage::World::FindByPath("Location_1/outdoor_choose_sign/sign_v0", true);
    ASSERT_TRUE(sign && sign->IsActiveInHierarchy());
    const stage::Vec2 at = stage::Camera::Main()->WorldToScreen(sign->GetTransform().GetPosition()).XY();
    struct Case {
        double held;
        bool reopens;
    };
    // The two holds bracket the threshold: 0.3 s is just short of a third of a second, 0.45 s is
    // past it. The short one goes first because the long one leaves the panel open for the taps
    // after the loop.
    for (const Case c : {Case{0.3, false}, Case{0.45, true}}) {
        SCOPED_TRACE(c.held);
        stage::InputQueue::PushMouseDown(at);
        stage::FrameLoop::Advance(c.held, FRAME);
        // Checked before the button is released: the chooser opens during the hold, not on letting
        // go.
        EXPECT_EQ(Shown("MetaCanvas/SelectionPanel"), c.reopens);
        stage::InputQueue::PushMouseUp(at);
        // One frame lets the release be handled before the next press is queued.
        stage::FrameLoop::Step(FRAME);
    }
    // Another look tried and kept, at no cost and without counting the task again.
    TapElement("MetaCanvas/SelectionPanel/Cell_1");
    TapElement("MetaCanvas/SelectionPanel/Ok");
    stage::FrameLoop::Advance(0.5, FRAME);
    EXPECT_FALSE(Shown("MetaCanvas/SelectionPanel"));
    EXPECT_FALSE(DialogSystemController::isConversationShows) << "a re-opened choice ends without a conversation";
    EXPECT_TRUE(Shown("Location_1/outdoor_choose_sign/sign_v1"));
    // Cell_1 changes only the second task of the first cluster, from version 0 to 1; its
    // neighbours keep theirs.
    EXPECT_EQ(StoredStreet()["choosedVersions"]["locationTasks"][0]["versions"], json::array({0, 1, 0}));
    EXPECT_EQ(Store().GetInt("outdoor_" + Global("PASSED_TASKS_COUNT"), 0), 3);
    EXPECT_EQ(CurrenciesController::Instance->GetStarsCount(), 0);
}

TEST_F(MetaScene, TheHedgeIsTrimmedByThreeShearsInTurnAndItsConversationComesWithTheFirst) {
    StoreStreet(2, {true, true, false}, 8);
    ASSERT_TRUE(EnterMeta());
    CurrenciesController::Instance->AddStars(1);
    EXPECT_TRUE(Shown("Location_1/hedge_overgrown"));
    EXPECT_FALSE(Shown("Location_1/hedge_trimmed")) << "hidden until the task is done";
    Buy(2);
    MetaGameTask* hedge = MetaGameController::Instance->GetAvailableTasks()[2];
    // The table's times count from the moment the task is done, so the loop must not start
    // earlier.
    ASSERT_TRUE(stage::FrameLoop::RunUntil([hedge] { return hedge->IsTaskDone(); }, 300, FRAME));
    EXPECT_FALSE(Shown("Location_1/hedge_overgrown"));
    EXPECT_TRUE(Shown("Location_1/hedge_trimmed"));
    const auto shears = [](int i) { return Shown("Location_1/hedge_scissors_" + std::to_string(i)); };
    struct Moment {
        double at;
        bool first, second, third;
        int ends;
    };
    // Shears i come at i x 0.8 s and stay 1.5 s; the end comes when the first go.
    const Moment moments[] = {{0.1, true, false, false, 0}, {0.9, true, true, false, 0},
                              {1.7, false, true, true, 1}, {3.3, false, false, false, 1}};
    double now = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        // The table holds absolute times, so only the difference is advanced: 0.1, 0.8, 0.8 and
        // 1.6 s.
        stage::FrameLoop::Advance(m.at - now, FRAME);
        now = m.at;
        EXPECT_EQ(shears(0), m.first);
        EXPECT_EQ(shears(1), m.second);
        EXPECT_EQ(shears(2), m.third);
        EXPECT_EQ(MetaGameController::Instance->GetTaskAnimationEnds(), m.ends);
    }
    EXPECT_TRUE(DialogSystemController::isConversationShows);
}

TEST_F(MetaScene, TenEnergyGrantedFillsTheTopBarOverHalfASecond) {
    StoreStreet(0, {}, 0);
    ASSERT_TRUE(EnterMeta());
    CurrenciesController& wallet = *CurrenciesController::Instance;
    // Spends all but 10, whatever the starting amount, so the bar runs from 10 to 20.
    ASSERT_TRUE(wallet.UseEnergy(wallet.GetEnergyCount() - 10));
    // Lets the bar settle at 10 before the grant, so that the fill measured below starts there.
    stage::FrameLoop::Step(FRAME);
    wallet.AddEnergy(10, false, true);
    const auto* bar = stage::World::FindByPath("MetaCanvas/UiElements/TopPanel/EnergyPanel/Bar/Fill", true);
    ASSERT_NE(bar, nullptr);
    const auto* fill = bar->GetComponent<stage::UiImage>();
    const float max = float(wallet.GetMaxEnergyCount());
    stage::FrameLoop::Advance(0.25, FRAME);
    // Halfway through, the fill must lie clear of both ends; a bar that jumped at once or had not
    // begun to move would fail one of the two checks.
    EXPECT_GT(fill->GetFillAmount(), 10 / max + 0.01f);
    EXPECT_LT(fill->GetFillAmount(), 20 / max - 0.01f);
    stage::FrameLoop::Advance(0.3, FRAME);
    EXPECT_NEAR(fill->GetFillAmount(), 20 / max, 1e-4);
    EXPECT_EQ(TextAt("MetaCanvas/UiElements/TopPanel/EnergyPanel/Count"), "20/" + std::to_string(int(max)));
    EXPECT_TRUE(Shown("MetaCanvas/UiElements/TopPanel/EnergyPanel/Glow"));
    // The glow is still on at 0.55 s, when the bar is full, and must be gone by 1.15 s.
    stage::FrameLoop::Advance(0.6, FRAME);
    EXPECT_FALSE(Shown("MetaCanvas/UiElements/TopPanel/EnergyPanel/Glow"));
}

}  // namespace
}  // namespace hog::testing
