#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/integration/EpisodeRun.h"

using nlohmann::json;


class HintsAndToolBinary : public hog::testing::EpisodeRun {};

// Chapter 2 episode 2 through the real program: both hints from their buttons, every object
// tapped, the screwdriver dragged from the tool panel onto the wall vent, the room key behind it
// found as the episode's clue, its dialog closed, and the victory.
TEST_F(HintsAndToolBinary, BothHintsTheScrewdriverAndTheClueLeadChapterTwoEpisodeTwoToTheVictory) {
    const std::string open = Line({{"cmd", "until"}, {"path", ACCEPT}, {"active", true}, {"timeout", 5}}) +
                             Line({{"cmd", "tap"}, {"path", ACCEPT}}) +
                             Line({{"cmd", "until"}, {"scene", "PackagesScene"}, {"timeout", 15}}) +
                             Line({{"cmd", "wait"}, {"seconds", 2}}) +
                             // The list opens on chapter 0: a slow swipe (no fling) brings chapter
                             // 2's card onto the screen.
                             Line({{"cmd", "drag"}, {"from", {{"screen", {1000, 400}}}}, {"to", {{"screen", {272, 400}}}},
                                   {"seconds", 4}}) +
                             Line({{"cmd", "wait"}, {"seconds", 2}});
    // The cards share their path: the one whose play button shows is the reached chapter's.
    StoreReachedEpisode(2, 2);
    std::vector<json> a = RunScript(open + Line({{"cmd", "find"}, {"name", "PlayButton"}, {"all", true}}) + Line({{"cmd", "quit"}}));
    ASSERT_EQ(a.size(), 8u) << Read("answers.txt") << Read("log.txt");
    json play;
    for (const json& o : a[6].value("objects", json::array())) {
        if (o.value("active", false)) play = o.at("screen");
    }
    ASSERT_TRUE(play.is_array()) << a[6].dump();
    ASSERT_GT(play[0].get<double>(), 0);
    ASSERT_LT(play[0].get<double>(), 1280);
    const std::string enter = open + Line({{"cmd", "tap"}, {"screen", play}}) +
                              Line({{"cmd", "until"}, {"scene", "GamePlay"}, {"timeout", 15}}) +
                              Line({{"cmd", "wait"}, {"seconds", 4}});

    // The episode's objects in the order their words come to the panel, and where the tool goes
    // (the same seed draws the same episode in a fresh data folder).
    std::filesystem::remove_all(folder / "data");
    StoreReachedEpisode(2, 2);
    a = RunScript(enter + Get("Episode", "GameController", "chapterNumber") +
                  Get("Episode", "GameController", "episodeNumber") +
                  Get("Episode", "GameController", "generatedFindableObjectsSet") +
                  Get("Episode", "GameController", "wordAftertool") +
                  Line({{"cmd", "find"}, {"type", "DraggableItem"}, {"all", true}}) +
                  Line({{"cmd", "find"}, {"path", "Chapter_2/WallVent/VentTarget"}, {"all", true}}) +
                  Line({{"cmd", "find"}, {"type", "HintsManager"}}) + Line({{"cmd", "quit"}}));
    ASSERT_EQ(a.size(), 17u) << Read("answers.txt") << Read("log.txt");
    EXPECT_EQ(a[9].value("value", -1), 2);
    EXPECT_EQ(a[10].value("value", -1), 2);
    const json objects = a[11].value("value", json::array());
    ASSERT_GE(objects.size(), 6u) << a[11].dump();
    EXPECT_NE(a[12].value("value", "").find("<sprite=2>"), std::string::npos) << "a word waits for the tool";
    ASSERT_EQ(a[13].value("objects", json::array()).size(), 1u) << a[13].dump();
    const std::string draggable = a[13]["objects"][0].value("path", "");

    const json vent = a[14].value("objects", json::array());
    ASSERT_EQ(vent.size(), 1u) << a[14].dump();
    // The screwdriver is drawn a unit above the finger: the finger goes a unit below the vent.
    const json drop = json::array({vent[0]["world"][0].get<double>(), vent[0]["world"][1].get<double>() - 1});
    ASSERT_EQ(a[15].value("objects", json::array()).size(), 1u) << a[15].dump();
    const std::string hints = a[15]["objects"][0].value("path", "");
    const std::string clue = objects.back().get<std::string>();
    EXPECT_EQ(clue.rfind("Chapter_2/WallVent/VentOpen/", 0), 0u) << "the last word lies behind the vent: " << clue;

    std::filesystem::remove_all(folder / "data");
    StoreReachedEpisode(2, 2);
    const std::string shots = (std::filesystem::path(HOG_BINARY_DIR) / "screenshots").string();
    std::filesystem::create_directories(shots);
    const std::string wallet = "CurrenciesController";
    std::string script = enter;                                                                   // 0..8
    script += Get(wallet, wallet, "lupeHintCount") + Get(wallet, wallet, "timeHintCount") +         // 9, 10
              Get("EpisodeCanvas/Timer", "Timer", "timeRemaining") +                              // 11
              Line({{"cmd", "tap"}, {"path", "EpisodeCanvas/HourglassHintButton"}}) +             // 12
              Get(wallet, wallet, "timeHintCount") +                                             // 13
              Get("EpisodeCanvas/Timer", "Timer", "timeRemaining") +                              // 14
              Line({{"cmd", "wait"}, {"seconds", 1.2}}) +                                         // 15
              Line({{"cmd", "tap"}, {"path", "EpisodeCanvas/LupeHintButton"}}) +                  // 16
              Get(wallet, wallet, "lupeHintCount") +                                             // 17
              Line({{"cmd", "text"}, {"path", "EpisodeCanvas/LupeHintButton/Count/Label"}}) +     // 18
              Line({{"cmd", "wait"}, {"seconds", 1.5}}) +                                         // 19
              Line({{"cmd", "find"}, {"path", "LupeHintSparkle"}, {"all", true}}) +               // 20
              Get(hints, "HintsManager", "lupeHintWord") +                              // 21
              Line({{"cmd", "screenshot"}, {"file", shots + "/binary_hint_sparkle.png"}}) +       // 22
              // A second tap while the sparkle shows costs nothing.
              Line({{"cmd", "tap"}, {"path", "EpisodeCanvas/LupeHintButton"}}) +                  // 23
              Get(wallet, wallet, "lupeHintCount");                                              // 24
    constexpr size_t HINTS = 25;
    // Every word but the clue behind the vent, each tap checked by the found count. The
    // screwdriver, the word before the clue, stays locked until two words are left, and unlocks
    // once the last word has come to the panel: it waits a little longer.
    const std::string tool = objects[objects.size() - 2].get<std::string>();
    EXPECT_NE(tool.find("screwdriver"), std::string::npos) << tool;
    for (size_t i = 0; i + 1 < objects.size(); ++i) {
        if (i + 2 == objects.size()) {
            script += Line({{"cmd", "wait"}, {"seconds", 2.2}});
        }
        script += Line({{"cmd", "tap"}, {"path", objects[i]}}) +
                  Line({{"cmd", "until"}, {"path", "Episode"}, {"component", "GameController"}, {"field", "foundedWordsCount"},
                        {"equals", i + 1}, {"timeout", 1}}) +
                  Line({{"cmd", "wait"}, {"seconds", 2.2}});
    }
    const size_t end = HINTS + 3 * (objects.size() - 1) + 1;
    script += Line({{"cmd", "until"}, {"path", "EpisodeCanvas/ToolPanel/ToolItem"}, {"active", true}, {"timeout", 3}}) +  // +0
              Get("Episode", "GameController", "foundedWordsCount") +                                                // +1
              Line({{"cmd", "find"}, {"path", "Chapter_2/WallVent/VentOpen"}, {"all", true}}) +                      // +2
              Line({{"cmd", "drag"}, {"from", {{"path", "EpisodeCanvas/ToolPanel/ToolItem"}}}, {"to", {{"world", drop}}},
                    {"seconds", 0.5}}) +                                                                             // +3
              Line({{"cmd", "find"}, {"path", "Chapter_2/WallVent/VentOpen"}, {"all", true}}) +                      // +4
              Line({{"cmd", "find"}, {"path", "Chapter_2/WallVent/Grille"}, {"all", true}}) +                        // +5
              Line({{"cmd", "find"}, {"path", "EpisodeCanvas/ToolPanel"}, {"all", true}}) +                          // +6
              Line({{"cmd", "wait"}, {"seconds", 2}}) +                                                              // +7
              Get("Episode", "GameController", "wordAftertool") +                                                   // +8
              Line({{"cmd", "screenshot"}, {"file", shots + "/binary_vent_open.png"}}) +                             // +9
              Line({{"cmd", "tap"}, {"path", clue}}) +                                                               // +10
              Line({{"cmd", "until"}, {"path", "DialogsCanvas/ClueFoundedDialog"}, {"active", true}, {"timeout", 3}}) +  // +11
              Get("Episode", "GameController", "thereIsAClueObject") +                                              // +12
              Get("Episode", "GameController", "completed") +                                                       // +13
              Line({{"cmd", "find"}, {"path", "DialogsCanvas/EpisodeCompletedDialog"}, {"all", true}}) +             // +14
              Line({{"cmd", "wait"}, {"seconds", 1}}) +                                                              // +15
              Line({{"cmd", "text"}, {"path", "DialogsCanvas/ClueFoundedDialog/Body/Description"}}) +                // +16
              Line({{"cmd", "screenshot"}, {"file", shots + "/binary_clue_dialog.png"}}) +                           // +17
              Line({{"cmd", "tap"}, {"path", "DialogsCanvas/ClueFoundedDialog/Body/CloseButton"}}) +                 // +18
              Line({{"cmd", "wait"}, {"seconds", 1}}) +                                                              // +19
              Line({{"cmd", "find"}, {"path", "ConversationPanel"}}) ;                                            // +20
    constexpr int END_LINES = 4;
    for (int i = 0; i < END_LINES; ++i) {
        script += Line({{"cmd", "wait"}, {"seconds", 8}}) + Line({{"cmd", "tap"}, {"path", "ConversationPanel"}});
    }
    script += Line({{"cmd", "wait"}, {"seconds", 1}}) +
              // The end conversation asks what to do with the courier: the first answer.
              Line({{"cmd", "tap"}, {"path", "ConversationPanel/ChoiceDialog/FirstChoice"}}) +
              Line({{"cmd", "until"}, {"path", "DialogsCanvas/EpisodeCompletedDialog"}, {"active", true}, {"timeout", 6}}) +
              Line({{"cmd", "wait"}, {"seconds", 1}}) +
              Line({{"cmd", "screenshot"}, {"file", shots + "/binary_tool_clue_victory.png"}}) +
              Line({{"cmd", "quit"}});
    a = RunScript(script);
    ASSERT_EQ(a.size(), end + 35) << Read("answers.txt") << Read("log.txt");
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].value("ok", false), true) << "answer " << i << ": " << a[i].dump() << Read("log.txt");
    }
    // The hourglass: one from the stock and twenty seconds more (less the two frames of the tap).
    const int magnifiers = a[9].value("value", -1);
    const int hourglasses = a[10].value("value", -1);
    ASSERT_GT(magnifiers, 1);
    ASSERT_GT(hourglasses, 0);
    EXPECT_EQ(a[13].value("value", -1), hourglasses - 1);
    EXPECT_NEAR(a[14].value("value", 0.0) - a[11].value("value", 0.0), 20.0, 0.1) << a[11].dump() << a[14].dump();
    // The magnifier: one from the stock, its count on the button, the sparkle on an episode
    // object whose word is asked for; a second tap while it shows costs nothing.
    EXPECT_EQ(a[17].value("value", -1), magnifiers - 1);
    EXPECT_EQ(a[18].value("text", ""), std::to_string(magnifiers - 1));
    ASSERT_EQ(a[20].value("objects", json::array()).size(), 1u) << a[20].dump();
    EXPECT_TRUE(a[20]["objects"][0].value("active", false));
    EXPECT_FALSE(a[21].value("value", "").empty());
    bool onAnObject = false;
    for (size_t i = 0; i + 1 < objects.size(); ++i) {
        if (a[HINTS + 3 * i + (i + 2 == objects.size() ? 1 : 0)].value("screen", json()) == a[20]["objects"][0]["screen"]) onAnObject = true;
    }
    EXPECT_TRUE(onAnObject) << a[20].dump();
    EXPECT_EQ(a[24].value("value", -1), magnifiers - 1);
    // Every word but the clue is found and the screwdriver waits in its slot; the vent is shut.
    EXPECT_EQ(a[end + 1].value("value", -1), int(objects.size()) - 1);
    EXPECT_FALSE(a[end + 2]["objects"][0].value("active", true));
    // Dropped on the vent: the grille goes, the opening shows, the panel leaves and the room key
    // loses its lock.
    EXPECT_TRUE(a[end + 4]["objects"][0].value("active", false));
    EXPECT_FALSE(a[end + 5]["objects"][0].value("active", true));
    EXPECT_FALSE(a[end + 6]["objects"][0].value("active", true));
    EXPECT_EQ(a[end + 8].value("value", "").find("<sprite"), std::string::npos) << a[end + 8].dump();
    // The room key is the clue: its dialog comes before the victory.
    EXPECT_TRUE(a[end + 12].value("value", false));
    EXPECT_TRUE(a[end + 13].value("value", false));
    EXPECT_FALSE(a[end + 14]["objects"][0].value("active", true));
    EXPECT_NE(a[end + 16].value("text", "").find("vent"), std::string::npos) << a[end + 16].dump();
    // Then the end conversation, and the victory.
    EXPECT_TRUE(a[end + 20]["objects"][0].value("active", false));
    EXPECT_TRUE(std::filesystem::is_regular_file(shots + "/binary_tool_clue_victory.png"));
}
