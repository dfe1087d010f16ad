#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/integration/EpisodeRun.h"

using nlohmann::json;

namespace {

constexpr const char* SUITCASE = "Chapter_4/SuitcaseLockMinigame";
constexpr const char* DRAUGHT = "Chapter_5/SleepingDraughtMinigame";
constexpr const char* VICTORY = "DialogsCanvas/EpisodeCompletedDialog";

// The downloaded chapters' minigames through the real program, headless and seeded: the chapter
// files lie in the data folder's cache as a finished download leaves them; a returning player opens
// the episode from the packages screen, taps the words, and then presses the suitcase's pins in
// the tag's order as a finger would, or skips the sleeping draught for coins.
class SecondMinigamesBinary : public hog::testing::EpisodeRun {
protected:
    // A save at this episode of part one, with chapters 4 to 6 in the download cache.
    void Store(int chapter, int episode) {
        StoreReachedEpisode(chapter, episode);
        std::filesystem::create_directories(folder / "data" / "PART_1");
        for (int c = 4; c <= 6; ++c) {
            const std::string n = std::to_string(c);
            std::filesystem::copy_file(std::filesystem::path(HOG_BINARY_DIR) / "server/downloadable_files_v1" / ("part_1_chapter_" + n),
                                       folder / "data" / "PART_1" / ("Chapter_" + n + ".prefab"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    // The packages screen with as many slow swipes as bring the reached chapter's card in (the
    // later chapters lie further along the list than one swipe takes it).
    static std::string OpenPackages(int swipes) {
        std::string script = EpisodeRun::OpenPackages();
        for (int i = 1; i < swipes; ++i) {
            script += Line({{"cmd", "drag"}, {"from", {{"screen", {1000, 400}}}}, {"to", {{"screen", {272, 400}}}}, {"seconds", 4}}) +
                      Line({{"cmd", "wait"}, {"seconds", 2}});
        }
        return script;
    }
    static size_t OpenAnswers(int swipes) { return OPEN_ANSWERS + 2 * size_t(swipes - 1); }

    // Where the reached chapter's play button lies on screen, and after how many swipes (the same
    // swipes at the same frame time land it in the same place on the next start).
    json PlayButton(int chapter, int episode) {
        for (int swipes = 1; swipes <= 3; ++swipes) {
            Store(chapter, episode);
            const auto a = RunScript(OpenPackages(swipes) + Line({{"cmd", "find"}, {"name", "PlayButton"}, {"all", true}}) +
                                     Line({{"cmd", "quit"}}));
            if (a.size() < OpenAnswers(swipes) + 1) return {};
            for (const auto& o : a[OpenAnswers(swipes)].value("objects", json::array())) {
                if (!o.value("active", false)) continue;
                const json at = o.at("screen");
                if (at[0].get<double>() > 20 && at[0].get<double>() < 1260) return {{"swipes", swipes}, {"at", at}};
            }
        }
        return {};
    }
    static std::string EnterEpisode(const json& play) {
        return OpenPackages(play["swipes"].get<int>()) + Line({{"cmd", "tap"}, {"screen", play["at"]}}) +
               Line({{"cmd", "until"}, {"scene", "GamePlay"}, {"timeout", 15}}) + Line({{"cmd", "wait"}, {"seconds", 4}});
    }
    json EpisodeObjects(const json& play, int chapter, int episode) {
        Store(chapter, episode);
        const auto a = RunScript(EnterEpisode(play) + Get("Episode", "GameController", "generatedFindableObjectsSet") + Line({{"cmd", "quit"}}));
        const size_t at = OpenAnswers(play["swipes"].get<int>()) + 3;
        return a.size() > at ? a[at].value("value", json::array()) : json::array();
    }
    static std::string UpToTheMinigame(const json& play, const json& objects, const std::string& root) {
        return EnterEpisode(play) + FindAllButThePrize(objects) +
               Line({{"cmd", "until"}, {"path", root}, {"active", true}, {"timeout", 4}}) + Line({{"cmd", "wait"}, {"seconds", 1}});
    }
    static std::string PressPin(int n) {
        return Line({{"cmd", "tap"}, {"path", std::string(SUITCASE) + "/ClosedSuitcase/Pins/Pin_" + std::to_string(n)}}) +
               Line({{"cmd", "wait"}, {"seconds", 1.4}});
    }
};

TEST_F(SecondMinigamesBinary, ChapterFourEpisodeOneIsWonByPressingTheSuitcasePinsInTheTagsOrder) {
    const json play = PlayButton(4, 1);
    ASSERT_TRUE(play.is_object()) << Read("answers.txt") << Read("log.txt");
    const json objects = EpisodeObjects(play, 4, 1);
    ASSERT_GE(objects.size(), 6u) << Read("answers.txt") << Read("log.txt");
    EXPECT_NE(objects[objects.size() - 2].get<std::string>().find("old_suitcase"), std::string::npos) << objects.dump();

    const std::string shots = Shots();
    Store(4, 1);
    const std::string script =
        UpToTheMinigame(play, objects, SUITCASE) + Line({{"cmd", "screenshot"}, {"file", shots + "/binary_suitcase_start.png"}}) +
        // A wrong pin first: every pin springs back and the heroine says so.
        PressPin(5) + PressPin(1) + Get(SUITCASE, "LockerRightOrderController", "_wrongAttempts") + TapThroughConversation(1) +
        PressPin(5) + PressPin(2) + Line({{"cmd", "screenshot"}, {"file", shots + "/binary_suitcase_midway.png"}}) + PressPin(3) +
        PressPin(1) + PressPin(4) + Line({{"cmd", "screenshot"}, {"file", shots + "/binary_suitcase_open.png"}}) +
        Line({{"cmd", "until"}, {"path", VICTORY}, {"active", true}, {"timeout", 15}}) + Get("Episode", "GameController", "completed") +
        Line({{"cmd", "quit"}});
    const auto a = RunScript(script);
    ASSERT_GE(a.size(), 3u) << Read("log.txt");
    EXPECT_EQ(a[a.size() - 3].value("ok", false), true) << "the victory: " << a[a.size() - 3].dump() << Read("log.txt");
    EXPECT_TRUE(a[a.size() - 2].value("value", false));
    bool oneWrong = false;
    for (const auto& x : a) {
        if (x.value("value", json()) == json(1)) oneWrong = true;
    }
    EXPECT_TRUE(oneWrong) << "one wrong pin was counted: " << Read("answers.txt");
}

TEST_F(SecondMinigamesBinary, ChapterFiveEpisodeThreeIsWonBySkippingTheSleepingDraughtForCoins) {
    const json play = PlayButton(5, 3);
    ASSERT_TRUE(play.is_object()) << Read("answers.txt") << Read("log.txt");
    const json objects = EpisodeObjects(play, 5, 3);
    ASSERT_GE(objects.size(), 6u) << Read("answers.txt") << Read("log.txt");
    const std::string shots = Shots();
    Store(5, 3);
    const std::string coins = Get("CurrenciesController", "CurrenciesController", "coinsCount");
    const auto a = RunScript(
        UpToTheMinigame(play, objects, DRAUGHT) + Line({{"cmd", "tap"}, {"path", std::string(DRAUGHT) + "/Flasks/Flask_1"}}) +
        Line({{"cmd", "wait"}, {"seconds", 2.5}}) + Line({{"cmd", "screenshot"}, {"file", shots + "/binary_draught_before_skip.png"}}) +
        coins + Line({{"cmd", "until"}, {"path", "DialogsCanvas/SkipMinigameDialog/ActiveSkipButton"}, {"active", true}, {"timeout", 22}}) +
        Line({{"cmd", "tap"}, {"path", "DialogsCanvas/SkipMinigameDialog/ActiveSkipButton"}}) + Line({{"cmd", "wait"}, {"seconds", 0.6}}) +
        Line({{"cmd", "tap"}, {"path", "DialogsCanvas/SkipMinigameDialog/Body/SkipWithCoinsButton"}}) + coins +
        Line({{"cmd", "until"}, {"path", VICTORY}, {"active", true}, {"timeout", 15}}) + Line({{"cmd", "quit"}}));
    ASSERT_GE(a.size(), 8u) << Read("log.txt");
    EXPECT_EQ(a[a.size() - 2].value("ok", false), true) << a[a.size() - 2].dump() << Read("log.txt");
    const int before = a[a.size() - 8].value("value", 0);
    const int after = a[a.size() - 3].value("value", 0);
    EXPECT_EQ(before - after, 500) << Read("answers.txt");
}

}  // namespace
