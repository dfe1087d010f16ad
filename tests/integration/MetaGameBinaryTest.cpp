// The meta game through the real program, headless and driven by automation: a player holding
// stars enters from the packages screen, buys the first cluster's tasks on the street front,
// picks a sign, sees the next cluster open, leaves and comes back to the same street.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "tests/integration/HogRun.h"
#include "tests/integration/NginxServer.h"

using nlohmann::json;

namespace {

constexpr const char* ACCEPT = "ConsentDialog/Panel/ConsentAccept";
constexpr const char* META_BUTTON = "PackagesCanvas/MetaGamePanel/MetaButton";
constexpr const char* TASKS_BUTTON = "MetaCanvas/UiElements/TasksButton";
constexpr const char* PANEL = "ConversationPanel";
constexpr const char* LOCATION = "Location_1";
constexpr int STARS = 10;

std::string Line(const json& command) { return command.dump() + "\n"; }
std::string Wait(double seconds) { return Line({{"cmd", "wait"}, {"seconds", seconds}}); }
std::string Tap(const std::string& path) { return Line({{"cmd", "tap"}, {"path", path}}); }
std::string Shot(const std::string& name) {
    return Line({{"cmd", "screenshot"}, {"file", std::string(HOG_BINARY_DIR) + "/screenshots/" + name + ".png"}});
}
std::string Get(const std::string& path, const std::string& component, const std::string& field) {
    return Line({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}});
}
// Presses on the conversation panel until it has gone (a press finishes a line being typed,
// the next goes on); presses on a hidden panel are refused and change nothing.
std::string ThroughConversations(int presses) {
    std::string s;
    for (int i = 0; i < presses; ++i) s += Tap(PANEL) + Wait(0.35);
    return s + Line({{"cmd", "until"}, {"path", PANEL}, {"active", false}, {"timeout", 5}});
}
std::string EnterMeta() {
    return Tap(META_BUTTON) + Line({{"cmd", "until"}, {"scene", "MetaGame"}, {"timeout", 15}}) +
           Line({{"cmd", "until"}, {"path", TASKS_BUTTON}, {"active", true}, {"timeout", 15}}) + Wait(1.5);
}
// Opens the tasks dialog and buys the task on the given line, then waits out the purchase and
// the effect.
std::string Buy(int line, double effectSeconds) {
    return Tap(TASKS_BUTTON) + Wait(0.6) + Tap("MetaCanvas/TasksDialog/Frame/TaskLine_" + std::to_string(line) + "/Buy") +
           Wait(2.2 + effectSeconds);
}

}  // namespace

class MetaGameBinary : public hog::testing::HogRun {
protected:
    std::string DataFile() const { return (folder / "data" / hog::GamePreferences::FILE_NAME).string(); }
    std::string Global(const std::string& name) const { return _appId + "." + name; }

    // A player who has reached the third chapter's second episode (the meta game is open) with
    // some stars, before the game starts.
    void StorePlayerWithStars() {
        std::ifstream packageFile(std::string(HOG_SOURCE_DIR) + "/assets/resources/Packages/Part1Package.asset.json");
        const json package = json::parse(packageFile, nullptr, false);
        ASSERT_TRUE(package.contains("_prefName"));
        const std::string prefix = package["_prefName"].get<std::string>();
        ASSERT_TRUE(stage::Settings::LoadFile(std::string(HOG_SOURCE_DIR) + "/" + stage::Settings::DEFAULT_FILE));
        _appId = stage::Settings::GetString("applicationIdentifier");
        std::filesystem::create_directories(folder / "data");
        {
            stage::PreferenceStore store(DataFile());
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::Package(prefix, "REACHED_CHAPTER_PREF"), 2));
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(prefix, 0), 8));
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(prefix, 1), 8));
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(prefix, 2), 2));
            EXPECT_TRUE(store.SetInt(Global("stars_pref"), STARS));
            EXPECT_TRUE(store.SetInt(Global("REFILL_TUTORIAL_SHOWS"), 1));
        }
        stage::Settings::LoadText("{}", "no settings");
    }
    std::vector<json> RunScript(const std::string& script, const std::string& options = "") {
        EXPECT_EQ(Run("--seed 7 --automation - " + options, script), 0) << Read("log.txt");
        return Answers();
    }

    // The street finished and its reward collected, the reception reached with everything but
    // its last task (the way into the office) bought.
    void StoreReceptionAllButItsUnlock() {
        stage::PreferenceStore store(DataFile());
        json progress = json::array();
        for (int i = 0; i < 8; ++i) {
            json flags = json::array();
            if (i == 1) flags = json::array({true, true, true, true});
            if (i == 2) flags = json::array({true, true, false});
            progress.push_back({{"reachedClusterIndex", i == 1 ? 3 : i == 2 ? 4 : 0},
                                {"tasksCompletedStates", flags},
                                {"choosedVersions", {{"locationTasks", json::array()}}}});
        }
        EXPECT_TRUE(store.SetString(Global("META_PROGRESS"), json{{"progress", progress}}.dump()));
        EXPECT_TRUE(store.SetInt("outdoor_" + Global("LOCATION_IS_UNLOCKED"), 1));
        EXPECT_TRUE(store.SetInt("outdoor_" + Global("PASSED_TASKS_COUNT"), 13));
        EXPECT_TRUE(store.SetInt("reception_" + Global("LOCATION_IS_UNLOCKED"), 1));
        EXPECT_TRUE(store.SetInt("reception_" + Global("PASSED_TASKS_COUNT"), 17));
        EXPECT_TRUE(store.SetInt(Global("REACHED_META_LOCATION"), 2));
        EXPECT_TRUE(store.SetInt(Global("REWARD_GRANTED_meta_reward_1"), 1));
    }

    std::string _appId;
};

TEST_F(MetaGameBinary, APlayerBuysTheFirstClusterPicksASignAndComesBackToTheSameStreet) {
    StorePlayerWithStars();
    std::filesystem::create_directories(std::string(HOG_BINARY_DIR) + "/screenshots");
    const std::string script =
        Line({{"cmd", "until"}, {"path", ACCEPT}, {"active", true}, {"timeout", 5}}) + Tap(ACCEPT) +
        Line({{"cmd", "until"}, {"scene", "PackagesScene"}, {"timeout", 15}}) + Wait(2) + EnterMeta() +
        // The first visit: the street's intro, then the first cluster's opening.
        ThroughConversations(10) + Wait(0.5) + Shot("meta_location1_before") +
        Tap(TASKS_BUTTON) + Wait(0.8) + Shot("meta_tasks_dialog") + Tap("MetaCanvas/TasksDialog/Frame/Close") + Wait(0.4) +
        // The pavement swept (three broom strokes), its conversation.
        Buy(0, 3.5) + ThroughConversations(4) +
        // The sign: the chooser opens on the first look; the third is tried and kept.
        Buy(1, 0.5) + Tap("MetaCanvas/SelectionPanel/Cell_2") + Wait(0.6) + Shot("meta_selection_choice") +
        Tap("MetaCanvas/SelectionPanel/Ok") + Wait(0.5) + ThroughConversations(4) +
        // The door mended: its conversation, then the second cluster's opening.
        Buy(2, 1.5) + ThroughConversations(8) + Wait(0.5) + Shot("meta_location1_after_cluster") +
        Get(LOCATION, "MetaTasksController", "_reachedClusterIndex") +
        Tap("MetaCanvas/UiElements/MapButton") + Wait(0.6) + Shot("meta_navigation_panel") +
        Get("MetaCanvas/NavigationPanel/Frame/Location_1/Track/Percent", "Text", "text") +
        Tap("MetaCanvas/NavigationPanel/Frame/Close") + Wait(0.3) +
        // Out to the packages screen and in again.
        Tap("MetaCanvas/UiElements/BackButton") + Line({{"cmd", "until"}, {"scene", "PackagesScene"}, {"timeout", 15}}) +
        Wait(1.5) + EnterMeta() + Get(LOCATION, "MetaTasksController", "_reachedClusterIndex") +
        Line({{"cmd", "until"}, {"path", "Location_1/outdoor_choose_sign/sign_v2"}, {"active", true}, {"timeout", 3}}) +
        Line({{"cmd", "until"}, {"path", "Location_1/door_new"}, {"active", true}, {"timeout", 3}}) +
        Line({{"cmd", "until"}, {"path", "Location_1/litter_a"}, {"active", false}, {"timeout", 3}}) +
        Line({{"cmd", "until"}, {"path", PANEL}, {"active", false}, {"timeout", 3}}) + Line({{"cmd", "quit"}});
    const std::vector<json> answers = RunScript(script);
    const std::string log = Read("log.txt");
    std::vector<json> gets;
    for (const json& a : answers) {
        if (a.contains("value") && !a.contains("frames")) gets.push_back(a);
    }
    ASSERT_EQ(gets.size(), 3u) << Read("answers.txt") << log;
    EXPECT_EQ(gets[0]["value"], 1) << "the second cluster is the reached one";
    EXPECT_EQ(gets[1]["value"], "23%") << "3 of 13 tasks";
    EXPECT_EQ(gets[2]["value"], 1) << "the same cluster after coming back";
    // The last five waits (the restored street, no intro again) all held.
    ASSERT_GE(answers.size(), 6u);
    for (size_t i = answers.size() - 6; i + 1 < answers.size(); ++i) {
        EXPECT_EQ(answers[i].value("ok", false), true) << answers[i].dump() << log;
    }

    stage::PreferenceStore store(DataFile());
    EXPECT_EQ(store.GetInt(Global("stars_pref"), -1), STARS - 3);
    EXPECT_EQ(store.GetInt("outdoor_" + Global("PASSED_TASKS_COUNT"), -1), 3);
    const json progress = json::parse(store.GetString(Global("META_PROGRESS"), "{}"), nullptr, false);
    ASSERT_TRUE(progress.contains("progress")) << progress.dump();
    const json& street = progress["progress"][1];
    EXPECT_EQ(street["reachedClusterIndex"], 1);
    EXPECT_EQ(street["tasksCompletedStates"], json::array({false, false, false}));
    EXPECT_EQ(street["choosedVersions"]["locationTasks"][0]["versions"], json::array({0, 2, 0}));
}

TEST_F(MetaGameBinary, APlayerAtTheReceptionBuysItsLastTaskAndWalksIntoTheOfficeFromTheContentServer) {
    StorePlayerWithStars();
    StoreReceptionAllButItsUnlock();
    hog::testing::NginxServer nginx(std::string(HOG_BINARY_DIR) + "/server", folder / "nginx");
    std::string error;
    ASSERT_TRUE(nginx.Start(&error)) << error;
    const std::string server = "--content-server " + nginx.BaseAddress() + "downloadable_files_v1/";
    std::filesystem::create_directories(std::string(HOG_BINARY_DIR) + "/screenshots");
    const std::string script =
        Line({{"cmd", "until"}, {"path", ACCEPT}, {"active", true}, {"timeout", 5}}) + Tap(ACCEPT) +
        Line({{"cmd", "until"}, {"scene", "PackagesScene"}, {"timeout", 15}}) + Wait(2) + Tap(META_BUTTON) +
        Line({{"cmd", "until"}, {"scene", "MetaGame"}, {"timeout", 15}}) +
        Line({{"cmd", "until"}, {"path", "2/WayToOutdoor"}, {"active", true}, {"timeout", 30}}) +
        Line({{"cmd", "until"}, {"path", TASKS_BUTTON}, {"active", true}, {"timeout", 15}}) + Wait(1.5) +
        Shot("meta_reception_before_unlock") +
        // The way into the office: the bar's last step, the reception's reward, its conversation.
        Tap(TASKS_BUTTON) + Wait(0.6) + Tap("MetaCanvas/TasksDialog/Frame/TaskLine_2/Buy") +
        Line({{"cmd", "until"}, {"path", "MetaCanvas/MetaRewardBox/OpenGift"}, {"active", true}, {"timeout", 15}}) +
        Tap("MetaCanvas/MetaRewardBox/OpenGift") + Wait(4) + ThroughConversations(6) +
        // The office arrives from the server with its intro.
        Line({{"cmd", "until"}, {"path", "3/WayToReception"}, {"active", true}, {"timeout", 30}}) + Wait(1) + ThroughConversations(8) +
        Wait(0.5) + Shot("meta_office_arrived") +
        Line({{"cmd", "until"}, {"path", TASKS_BUTTON}, {"active", true}, {"timeout", 5}}) + Line({{"cmd", "quit"}});
    const std::vector<json> answers = RunScript(script, server);
    const std::string log = Read("log.txt");
    ASSERT_GE(answers.size(), 2u) << Read("answers.txt") << log;
    EXPECT_EQ(answers[answers.size() - 2].value("ok", false), true) << Read("answers.txt") << log;
    const std::string access = Read("nginx/access.log");
    EXPECT_NE(access.find("GET /downloadable_files_v1/meta_game_2 "), std::string::npos) << access;
    EXPECT_NE(access.find("GET /downloadable_files_v1/meta_game_3 "), std::string::npos) << access;

    stage::PreferenceStore store(DataFile());
    EXPECT_EQ(store.GetInt(Global("REACHED_META_LOCATION"), 0), 3);
    EXPECT_EQ(store.GetInt("office_" + Global("LOCATION_IS_UNLOCKED"), 0), 1);
    EXPECT_EQ(store.GetInt("reception_" + Global("PASSED_TASKS_COUNT"), 0), 18);
    EXPECT_TRUE(store.HasKey(Global("REWARD_GRANTED_meta_reward_2")));
    EXPECT_EQ(store.GetInt(Global("stars_pref"), -1), STARS - 1);
}
