#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/integration/EpisodeRun.h"

using nlohmann::json;

namespace {

constexpr const char* LOADING = "LoadingScreen/LoadingGraphic";
constexpr const char* VICTORY = "DialogsCanvas/EpisodeCompletedDialog";
constexpr const char* MORSE = "Chapter_1/MorseMinigame";

size_t CommandCount(const std::string& script) { return size_t(std::count(script.begin(), script.end(), '\n')); }

}  // namespace

// The harbour's minigames through the real program, headless and seeded: a player who has
// finished part one has part two's chapters in the download cache, opens the reached episode
// from part two's list, taps the words, and then plays the minigame with taps and drags as a
// finger would.
class HarbourMinigamesBinary : public hog::testing::EpisodeRun {
protected:
    void StorePartTwoEpisode(int chapter, int episode) {
        StoreReachedPartTwoEpisode(chapter, episode);
        std::filesystem::create_directories(folder / "data" / "PART_2");
        for (int c = 1; c <= 3; ++c) {
            const std::string n = std::to_string(c);
            std::filesystem::copy_file(std::filesystem::path(HOG_BINARY_DIR) / "server/downloadable_files_v1" / ("part_2_chapter_" + n),
                                       folder / "data" / "PART_2" / ("Chapter_" + n + ".prefab"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    // The consent, the packages screen, part two's list pulled along until the reached chapter's
    // play button shows, and the tap into the episode.
    std::string EnterReachedEpisode(int chapter, int episode) {
        const std::string open =
            Line({{"cmd", "until"}, {"path", ACCEPT}, {"active", true}, {"timeout", 5}}) + Line({{"cmd", "tap"}, {"path", ACCEPT}}) +
            Line({{"cmd", "until"}, {"scene", "PackagesScene"}, {"timeout", 15}}) +
            Line({{"cmd", "until"}, {"path", LOADING}, {"active", false}, {"timeout", 30}}) + Line({{"cmd", "wait"}, {"seconds", 2}}) +
            Line({{"cmd", "until"}, {"path", "PackagesCanvas/MainMenuPage/Part two"}, {"active", true}, {"timeout", 10}}) +
            Line({{"cmd", "tap"}, {"path", "PackagesCanvas/MainMenuPage/Part two"}}) +
            Line({{"cmd", "until"}, {"path", "PackagesCanvas/Part2Chapters"}, {"active", true}, {"timeout", 10}}) +
            Line({{"cmd", "wait"}, {"seconds", 2}});
        std::string pulls;
        for (int attempt = 0; attempt < 4; ++attempt) {
            StorePartTwoEpisode(chapter, episode);
            const std::vector<json> a =
                RunScript(open + pulls + Line({{"cmd", "find"}, {"name", "PlayButton"}, {"all", true}}) + Line({{"cmd", "quit"}}));
            const size_t found = CommandCount(open) + size_t(attempt) * 2;
            if (a.size() != found + 2) {
                ADD_FAILURE() << Read("answers.txt") << Read("log.txt");
                return {};
            }
            for (const json& o : a[found].value("objects", json::array())) {
                const json point = o.value("screen", json());
                if (o.value("active", false) && point.is_array() && point[0].get<double>() > 40 && point[0].get<double>() < 1240) {
                    return open + pulls + Line({{"cmd", "tap"}, {"screen", point}}) +
                           Line({{"cmd", "until"}, {"scene", "GamePlay"}, {"timeout", 60}}) +
                           Line({{"cmd", "until"}, {"path", LOADING}, {"active", false}, {"timeout", 120}}) +
                           Line({{"cmd", "wait"}, {"seconds", 1}});
                }
            }
            pulls += Line({{"cmd", "drag"}, {"from", {{"screen", {1100, 400}}}}, {"to", {{"screen", {300, 400}}}}, {"seconds", 3}}) +
                     Line({{"cmd", "wait"}, {"seconds", 2}});
        }
        ADD_FAILURE() << "the reached chapter's play button never comes on screen";
        return {};
    }

    // The episode's objects in word order (the same seed draws the same episode).
    json EpisodeObjects(const std::string& enter, int chapter, int episode) {
        StorePartTwoEpisode(chapter, episode);
        const std::vector<json> a = RunScript(enter + TapThroughFirstTime() + Get("Episode", "GameController", "generatedFindableObjectsSet") +
                                              Line({{"cmd", "quit"}}));
        return a.size() >= 2 ? a[a.size() - 2].value("value", json::array()) : json::array();
    }
    // The chapter's first-time conversation, when it shows, is pressed away.
    static std::string TapThroughFirstTime() {
        std::string script;
        for (int i = 0; i < 8; ++i) script += Line({{"cmd", "tap"}, {"screen", {640, 600}}}) + Line({{"cmd", "wait"}, {"seconds", 0.4}});
        return script + Line({{"cmd", "until"}, {"path", "ConversationPanel"}, {"active", false}, {"timeout", 5}}) +
               Line({{"cmd", "wait"}, {"seconds", 1}});
    }
};

// Chapter 1 episode 2: the key is pressed as each of the ten marks of M A R R comes under the
// arrow, at the times the strip's fixed speed gives; the reply plays back and the telegram is
// collected.
TEST_F(HarbourMinigamesBinary, PartTwoChapterOneEpisodeTwoIsWonByKeyingMarrsNameOnTheTelegraph) {
    const std::string enter = EnterReachedEpisode(1, 2);
    ASSERT_FALSE(enter.empty());
    const json objects = EpisodeObjects(enter, 1, 2);
    ASSERT_GE(objects.size(), 6u) << Read("answers.txt") << Read("log.txt");
    EXPECT_NE(objects[objects.size() - 1].get<std::string>().find("Telegram"), std::string::npos) << objects.dump();

    // Each mark's start reaches the arrow (s + 0.55) / (15.2 / 60) seconds after the strip sets
    // off, 2.4 s after the start conversation closes; a tap takes two frames.
    const double starts[] = {0.5, 1.5, 3.5, 4.5, 6.5, 7.5, 8.5, 10.5, 11.5, 12.5};
    const double speed = 15.2 / 60;
    const double frame = 1.0 / 60;
    std::string keying;
    double now = 0;
    for (double s : starts) {
        const double at = 2.4 + (s + 0.55) / speed;
        keying += Line({{"cmd", "wait"}, {"seconds", at - now}}) + Line({{"cmd", "tap"}, {"path", std::string(MORSE) + "/TelegraphKey"}});
        now = at + 2 * frame;
    }
    const std::string shots = Shots();
    StorePartTwoEpisode(1, 2);
    const std::string script = enter + TapThroughFirstTime() + FindAllButThePrize(objects) +
                               Line({{"cmd", "until"}, {"path", MORSE}, {"active", true}, {"timeout", 4}}) +
                               Line({{"cmd", "wait"}, {"seconds", 1}}) +
                               Line({{"cmd", "screenshot"}, {"file", shots + "/binary_morse_start.png"}}) + TapThroughConversation(2) +
                               keying + Get(MORSE, "HarrisMessage", "wrongClickes") +
                               Line({{"cmd", "screenshot"}, {"file", shots + "/binary_morse_keyed.png"}}) +
                               Line({{"cmd", "until"}, {"path", VICTORY}, {"active", true}, {"timeout", 30}}) +
                               Get("Episode", "GameController", "completed") + Line({{"cmd", "quit"}});
    const auto a = RunScript(script);
    ASSERT_GE(a.size(), 5u) << Read("log.txt");
    EXPECT_EQ(a[a.size() - 5].value("value", -1), 0) << "no mark missed: " << Read("answers.txt");
    EXPECT_EQ(a[a.size() - 3].value("ok", false), true) << "the victory: " << a[a.size() - 3].dump() << Read("log.txt");
    EXPECT_TRUE(a[a.size() - 2].value("value", false));
}

// Chapter 2 episode 3: the harbour band's button is tapped and the tuning knob is turned by a
// finger going round it in thirds of a turn, clockwise, until the needle reaches the harbour
// station; after the end conversation the sheet music is collected.
TEST_F(HarbourMinigamesBinary, PartTwoChapterTwoEpisodeThreeIsWonByTuningTheWirelessToTheHarbourStation) {
    constexpr const char* RADIO = "Chapter_2/RadioMinigame";
    const std::string enter = EnterReachedEpisode(2, 3);
    ASSERT_FALSE(enter.empty());
    const json objects = EpisodeObjects(enter, 2, 3);
    ASSERT_GE(objects.size(), 6u) << Read("answers.txt") << Read("log.txt");
    EXPECT_NE(objects[objects.size() - 1].get<std::string>().find("Sheet Music"), std::string::npos) << objects.dump();
    const std::string upToRadio = enter + TapThroughFirstTime() + FindAllButThePrize(objects) +
                                  Line({{"cmd", "until"}, {"path", RADIO}, {"active", true}, {"timeout", 4}}) +
                                  Line({{"cmd", "wait"}, {"seconds", 1}});
    // Where the knob is on the screen.
    StorePartTwoEpisode(2, 3);
    const auto found = RunScript(upToRadio + Line({{"cmd", "find"}, {"name", "TuningKnob"}}) + Line({{"cmd", "quit"}}));
    ASSERT_GE(found.size(), 2u) << Read("log.txt");
    const json knobs = found[found.size() - 2].value("objects", json::array());
    ASSERT_EQ(knobs.size(), 1u) << found[found.size() - 2].dump();
    const double cx = knobs[0]["screen"][0].get<double>();
    const double cy = knobs[0]["screen"][1].get<double>();

    // Automation screen points have y upwards. The knob starts upright; each third of a turn clockwise moves the needle 0.12 to the right,
    // from -0.6 past 0.4 on the tenth.
    std::string turning;
    const double radius = 22;
    auto point = [&](double degrees) {
        const double a = degrees * 3.14159265358979 / 180;
        return json::array({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    };
    for (int k = 0; k < 10; ++k) {
        turning += Line({{"cmd", "drag"}, {"from", {{"screen", point(90 - 120.0 * k)}}}, {"to", {{"screen", point(90 - 120.0 * (k + 1))}}},
                         {"seconds", 1}}) +
                   Line({{"cmd", "wait"}, {"seconds", 0.2}});
    }
    const std::string shots = Shots();
    StorePartTwoEpisode(2, 3);
    const std::string script = upToRadio + Line({{"cmd", "screenshot"}, {"file", shots + "/binary_radio_start.png"}}) +
                               Line({{"cmd", "tap"}, {"path", std::string(RADIO) + "/Buttons/Button_RadioST"}}) +
                               Line({{"cmd", "wait"}, {"seconds", 0.5}}) + turning + Get(RADIO, "Radio", "_win") +
                               Line({{"cmd", "screenshot"}, {"file", shots + "/binary_radio_tuned.png"}}) + TapThroughConversation(3) +
                               Line({{"cmd", "until"}, {"path", VICTORY}, {"active", true}, {"timeout", 15}}) +
                               Get("Episode", "GameController", "completed") + Line({{"cmd", "quit"}});
    const auto a = RunScript(script);
    ASSERT_GE(a.size(), 5u) << Read("log.txt");
    size_t win = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].contains("value") && a[i]["value"].is_boolean() && i + 2 < a.size()) win = win ? win : i;
    }
    ASSERT_GT(win, 0u) << Read("answers.txt");
    EXPECT_TRUE(a[win].value("value", false)) << "tuned to the harbour station: " << Read("answers.txt");
    EXPECT_EQ(a[a.size() - 3].value("ok", false), true) << "the victory: " << a[a.size() - 3].dump() << Read("log.txt");
    EXPECT_TRUE(a[a.size() - 2].value("value", false));
}
