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

using nlohmann::json;
using hog::testing::GUIDED_STEP_ANSWERS;
using hog::testing::LETTER_ANSWERS;
using hog::testing::PressTheFirstGuidedStep;
using hog::testing::ReadTheLetter;

namespace {

constexpr const char* ACCEPT = "ConsentDialog/Panel/ConsentAccept";
constexpr const char* CARD = "PackagesCanvas/Part1Chapters/Scroll/Content/ChapterItem";
constexpr const char* SEED = "--seed 7 ";

std::string Line(const json& command) { return command.dump() + "\n"; }

std::string AcceptConsentAndWaitFor(const std::string& scene) {
    return Line({{"cmd", "until"}, {"path", ACCEPT}, {"active", true}, {"timeout", 5}}) +
           Line({{"cmd", "tap"}, {"path", ACCEPT}}) + Line({{"cmd", "until"}, {"scene", scene}, {"timeout", 15}});
}

std::string Get(const std::string& path, const std::string& component, const std::string& field) {
    return Line({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}});
}

}  // namespace

// The game as a loop, through the real program: the first episode played to its end by taps,
// Continue to the packages screen, its progress animation, and the next episode from the card.
class PackagesLoop : public hog::testing::HogRun {
protected:
    // A player who finished the first episode, with this much energy, before the game starts.
    void StoreReturningPlayer(int energy, bool refillTutorialSeen) {
        std::ifstream packageFile(std::string(HOG_SOURCE_DIR) + "/assets/resources/Packages/Part1Package.asset.json");
        const json package = json::parse(packageFile, nullptr, false);
        ASSERT_TRUE(package.contains("_prefName"));
        // The game's keys carry the build's application identifier.
        ASSERT_TRUE(stage::Settings::LoadFile(std::string(HOG_SOURCE_DIR) + "/" + stage::Settings::DEFAULT_FILE));
        std::filesystem::create_directories(folder / "data");
        {
            stage::PreferenceStore store((folder / "data" / hog::GamePreferences::FILE_NAME).string());
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(package["_prefName"].get<std::string>(), 0), 1));
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::Global("energy_pref"), energy));
            if (refillTutorialSeen) {
                EXPECT_TRUE(store.SetInt(hog::PrefKeys::Global("REFILL_TUTORIAL_SHOWS"), 1));
            }
        }
        stage::Settings::LoadText("{}", "no settings");
    }
    std::vector<json> RunScript(const std::string& script) {
        EXPECT_EQ(Run(std::string(SEED) + "--automation -", script), 0) << Read("log.txt");
        return Answers();
    }
    static void ExpectAllOk(const std::vector<json>& answers, const std::string& log) {
        for (size_t i = 0; i < answers.size(); ++i) {
            EXPECT_EQ(answers[i].value("ok", false), true) << "answer " << i << ": " << answers[i].dump() << log;
        }
    }
};

TEST_F(PackagesLoop, ANewPlayerFinishesTheFirstEpisodeAndPlaysTheNextFromTheCard) {
    // The episode's objects in the order their words come to the panel (the same seed draws
    // the same episode in a fresh data folder).
    const std::string open = AcceptConsentAndWaitFor("GamePlay") + Line({{"cmd", "wait"}, {"seconds", 4}});
    std::vector<json> a = RunScript(open + Get("Episode", "GameController", "generatedFindableObjectsSet") +
                                    Line({{"cmd", "quit"}}));
    ASSERT_EQ(a.size(), 6u) << Read("answers.txt") << Read("log.txt");
    const json objects = a[4].value("value", json::array());
    ASSERT_GE(objects.size(), 4u) << a[4].dump();

    std::filesystem::remove_all(folder / "data");
    // The chapter's opening conversation (four lines) is pressed through first, a press per line
    // once it is typed out in step with its voice; where the objects lie on the drawing has
    // nothing to do with it.
    std::string script = open + ReadTheLetter();
    constexpr int OPENING_LINES = 4;
    for (int i = 0; i < OPENING_LINES; ++i) {
        script += Line({{"cmd", "wait"}, {"seconds", 8}}) + Line({{"cmd", "tap"}, {"path", "ConversationPanel"}});
    }
    // The panel slides away before the room takes taps again.
    script += Line({{"cmd", "wait"}, {"seconds", 1}}) + PressTheFirstGuidedStep();
    // The first two words are guided: their objects come first, in the order the hand shows them.
    for (const json& path : objects) {
        script += Line({{"cmd", "tap"}, {"path", path}}) + Line({{"cmd", "wait"}, {"seconds", 2.2}});
    }
    script += Line({{"cmd", "wait"}, {"seconds", 1}});
    const std::string shot = (std::filesystem::path(HOG_BINARY_DIR) / "screenshots" / "loop_progress_16x9.png").string();
    std::filesystem::create_directories(std::filesystem::path(shot).parent_path());
    script += Line({{"cmd", "until"}, {"path", "DialogsCanvas/EpisodeCompletedDialog/Body/ContinueButton"}, {"active", true},
                    {"timeout", 10}}) +
              Line({{"cmd", "wait"}, {"seconds", 3.5}}) +
              Line({{"cmd", "tap"}, {"path", "DialogsCanvas/EpisodeCompletedDialog/Body/ContinueButton"}}) +
              Line({{"cmd", "until"}, {"scene", "PackagesScene"}, {"timeout", 15}}) +               // +3
              Line({{"cmd", "find"}, {"path", "PackagesCanvas/Part1Chapters"}}) +                   // +4
              Line({{"cmd", "wait"}, {"seconds", 1.3}}) +                                          // +5
              Get(std::string(CARD) + "/Available/Progress/Track/Fill", "Image", "fillAmount") +   // +6
              Line({{"cmd", "screenshot"}, {"file", shot}}) +                                      // +7
              Line({{"cmd", "wait"}, {"seconds", 2}}) +                                            // +8
              Get(std::string(CARD) + "/Available/Progress/Track/Fill", "Image", "fillAmount") +   // +9
              Line({{"cmd", "text"}, {"path", std::string(CARD) + "/Available/Progress/Percent"}}) +  // +10
              Line({{"cmd", "text"}, {"path", "PackagesCanvas/EnergyPanel/Count"}}) +              // +11
              Line({{"cmd", "tap"}, {"path", std::string(CARD) + "/Available/PlayButton"}}) +      // +12
              Line({{"cmd", "until"}, {"scene", "GamePlay"}, {"timeout", 15}}) +                   // +13
              Get("LevelLoaderManager", "LevelLoaderManager", "ChapterNumber") +                  // +14
              Get("LevelLoaderManager", "LevelLoaderManager", "EpisodeNumber") +                  // +15
              Line({{"cmd", "prefs"}, {"global", "energy_pref"}}) +                                // +16
              Line({{"cmd", "quit"}});
    a = RunScript(script);
    // Consent and opening, the opening conversation and its panel leaving, a tap and a wait per
    // object, a last wait.
    const size_t base = 4 + LETTER_ANSWERS + 2 * OPENING_LINES + 1 + GUIDED_STEP_ANSWERS + 2 * objects.size() + 1;
    ASSERT_EQ(a.size(), base + 18) << Read("answers.txt") << Read("log.txt");
    ExpectAllOk(a, Read("log.txt"));
    EXPECT_EQ(a[base + 4].at("objects").at(0).value("active", false), true) << a[base + 4].dump();
    const double midway = a[base + 6].value("value", -1.0);
    EXPECT_GT(midway, 0.0);
    EXPECT_LT(midway, 0.5);
    EXPECT_DOUBLE_EQ(a[base + 9].value("value", -1.0), 0.5);
    EXPECT_EQ(a[base + 10].value("text", ""), "50%");
    EXPECT_EQ(a[base + 11].value("text", ""), "60/60");
    EXPECT_EQ(a[base + 14].value("value", -1), 0);
    EXPECT_EQ(a[base + 15].value("value", -1), 1);
    EXPECT_EQ(a[base + 16].value("value", -1), 50) << a[base + 16].dump();
    EXPECT_TRUE(std::filesystem::is_regular_file(shot));
}

TEST_F(PackagesLoop, BelowTenEnergyPlayIsRefusedAndNothingIsSpent) {
    StoreReturningPlayer(9, true);
    const std::string script = AcceptConsentAndWaitFor("PackagesScene") + Line({{"cmd", "wait"}, {"seconds", 2}}) +
                               Line({{"cmd", "tap"}, {"path", std::string(CARD) + "/Available/PlayButton"}}) +
                               Line({{"cmd", "wait"}, {"seconds", 3}}) + Line({{"cmd", "scene"}}) +
                               Line({{"cmd", "text"}, {"path", "PackagesCanvas/EnergyPanel/Count"}}) +
                               Line({{"cmd", "prefs"}, {"global", "energy_pref"}}) +
                               Line({{"cmd", "find"}, {"path", "PackagesCanvas/TutorialDialog"}, {"all", true}}) +
                               Line({{"cmd", "find"}, {"path", "MenuDialogs/MarketDialog/Body/EnergyPage"}, {"all", true}}) +
                               Line({{"cmd", "quit"}});
    const std::vector<json> a = RunScript(script);
    ASSERT_EQ(a.size(), 12u) << Read("answers.txt") << Read("log.txt");
    ExpectAllOk(a, Read("log.txt"));
    EXPECT_EQ(a[6].value("scene", ""), "PackagesScene");
    EXPECT_EQ(a[7].value("text", ""), "9/60");
    EXPECT_EQ(a[8].value("value", -1), 9);
    EXPECT_EQ(a[9].at("objects").at(0).value("active", true), false);
    // The market opens on its energy page.
    EXPECT_EQ(a[10].at("objects").at(0).value("active", false), true) << a[10].dump();
}
