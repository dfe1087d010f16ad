/*
 * Plays the first episode and the start of the second twice, once for each window shape, and
 * checks what the tutorial showed at each step. Each pass starts the program two times: a short
 * start reads the episode's object list, then the data folder is wiped and a full start taps those
 * objects in that order. Both use the same seed, without which the list would not fit the second
 * start. The full script is built first and checked afterwards, so at counts the answers while
 * commands are added and the positions of interest are kept for the checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/integration/HogRun.h"

using nlohmann::json;
using hog::testing::HogRun;
using hog::testing::LETTER_ANSWERS;
using hog::testing::PressTheFirstGuidedStep;
using hog::testing::ReadTheLetter;

namespace {

constexpr const char* ACCEPT = "ConsentDialog/Panel/ConsentAccept";
constexpr const char* SEED = "--seed 7 ";
constexpr const char* HAND = "Chapter_0";
constexpr const char* CARD = "PackagesCanvas/Part1Chapters/Scroll/Content/ChapterItem";

std::string Line(const json& command) { return command.dump() + "\n"; }

// Gives the full path of a picture in the build's screenshots folder and creates that folder if
// needed, so it can be called while a script is being put together.
std::string Shot(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(HOG_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    return (folder / (name + ".png")).string();
}

// One command, hence one answer, whose value is compared with the path of an object from the
// episode's list.
std::string HandTarget() {
    return Line({{"cmd", "get"}, {"path", HAND}, {"component", "TutorialManager"}, {"field", "_handTarget"}});
}

}  // namespace

// The real program, headless, as a brand-new player: the consent, the letter, the opening
// conversation, the two guided words found by following the hand (its target read back before
// each tap), the zoom lesson ended by a pinch, the rest of the first episode, the play-button
// bubble on the packages screen, and the second episode's magnifier lesson.
class TutorialBinary : public HogRun {
protected:
    std::vector<json> RunScript(const std::string& script, const std::string& window) {
        // A nonzero exit is reported together with the log, and the answers are still returned so
        // that the caller's count check can show how far the script came.
        EXPECT_EQ(Run(std::string(SEED) + "--window " + window + " --automation -", script), 0) << Read("log.txt");
        return Answers();
    }
};

TEST_F(TutorialBinary, ABrandNewPlayerIsLedFromTheLetterToTheMagnifierLesson) {
    // The window text goes to the program, while width and height serve to find the middle for the
    // pinches. The two have to agree.
    struct Size {
        int width, height;
        const char* window;
        const char* name;
    };
    for (const Size& size : {Size{1280, 720, "1280x720", "16x9"}, Size{1024, 768, "1024x768", "4x3"}}) {
        SCOPED_TRACE(size.name);
        // Without a save the program treats the player as new, also in the second pass of the
        // loop.
        std::filesystem::remove_all(folder / "data");
        const std::string open = Line({{"cmd", "until"}, {"path", ACCEPT}, {"active", true}, {"timeout", 5}}) +
                                 Line({{"cmd", "tap"}, {"path", ACCEPT}}) +
                                 Line({{"cmd", "until"}, {"scene", "GamePlay"}, {"timeout", 15}});
        // The first episode's objects, in the order the tutorial teaches them.
        std::vector<json> a = RunScript(open + ReadTheLetter() +
                                        Line({{"cmd", "get"}, {"path", "Episode"}, {"component", "GameController"},
                                              {"field", "generatedFindableObjectsSet"}}) +
                                        Line({{"cmd", "quit"}}),
                                        size.window);
        // Three opening answers, the letter's, then the object list and the quit.
        ASSERT_EQ(a.size(), 3 + LETTER_ANSWERS + 2) << Read("answers.txt") << Read("log.txt");
        const json objects = a[3 + LETTER_ANSWERS].value("value", json::array());
        ASSERT_EQ(objects.size(), 6u) << a[3 + LETTER_ANSWERS].dump();
        // The first start has already accepted the consent and read the letter, so its save must
        // go before the full start can show them again.
        std::filesystem::remove_all(folder / "data");
    
        std::string script = open + Line({{"cmd", "screenshot"}, {"file", Shot(std::string("binary_letter_closed_") + size.name)}}) +
                             ReadTheLetter();
        // The opening's three answers, one screenshot and the letter's. From here on at must grow
        // by one for each command added.
        size_t at = 3 + 1 + LETTER_ANSWERS;
        constexpr int OPENING_LINES = 4;
        for (int i = 0; i < OPENING_LINES; ++i) {
            // The long wait lets a line finish by itself, so a single tap goes on to the next.
            // Tapping without the wait would take two presses a line.
            script += Line({{"cmd", "wait"}, {"seconds", 8}}) + Line({{"cmd", "tap"}, {"path", "ConversationPanel"}});
        }
        script += Line({{"cmd", "wait"}, {"seconds", 1}}) +
                  Line({{"cmd", "screenshot"}, {"file", Shot(std::string("binary_first_step_") + size.name)}}) + PressTheFirstGuidedStep();
        // Two answers for each of the four lines make 8, then the wait and the screenshot, then
        // those of the guided step.
        at += 2 * OPENING_LINES + 2 + hog::testing::GUIDED_STEP_ANSWERS;
        // The two guided words: the hand's target, then a tap on it.
        std::vector<size_t> handAnswers;
        for (int i = 0; i < 2; ++i) {
            // The index is taken before the commands are added, so it points at the hand's answer
            // and not at the tap or the wait that follow.
            handAnswers.push_back(at);
            script += HandTarget() + Line({{"cmd", "tap"}, {"path", objects[size_t(i)]}}) +
                      Line({{"cmd", "wait"}, {"seconds", 2.5}});
            at += 3;
        }
        // The zoom lesson: its hand shows until the first pinch.
        const size_t zoomHandBefore = at;
        // Six commands: the first find is at zoomHandBefore and the second, after the first pinch,
        // at zoomHandBefore + 3. The second pinch goes the other way before play continues. The
        // middle is 640, 360 in the wide window and 512, 384 in the other.
        script += Line({{"cmd", "find"}, {"path", "Chapter_0/ZoomHand"}}) +
                  Line({{"cmd", "screenshot"}, {"file", Shot(std::string("binary_zoom_") + size.name)}}) +
                  Line({{"cmd", "pinch"}, {"screen", {size.width / 2, size.height / 2}}, {"spread", 160}, {"seconds", 0.25}}) +
                  Line({{"cmd", "find"}, {"path", "Chapter_0/ZoomHand"}}) +
                  Line({{"cmd", "pinch"}, {"screen", {size.width / 2, size.height / 2}}, {"spread", -200}, {"seconds", 0.25}}) +
                  Line({{"cmd", "wait"}, {"seconds", 0.5}});
        at += 6;
        // The hand comes straight back at the next word; the rest is free play.
        handAnswers.push_back(at);
        // This third entry in handAnswers lines up with objects[2], the first object not yet
        // tapped, and must be read before the loop below taps it.
        script += HandTarget();
        at += 1;
        // The four remaining objects of the six are tapped without asking for the hand again, at
        // two answers each.
        for (size_t i = 2; i < objects.size(); ++i) {
            script += Line({{"cmd", "tap"}, {"path", objects[i]}}) + Line({{"cmd", "wait"}, {"seconds", 2.5}});
            at += 2;
        }
        // The numbers at the ends of the lines below are offsets from this index. A command put in
        // between moves all later ones, along with the checks that use them and the total of 19.
        const size_t packagesAnswer = at;
        script += Line({{"cmd", "until"}, {"path", "DialogsCanvas/EpisodeCompletedDialog/Body/ContinueButton"}, {"active", true},
                        {"timeout", 10}}) +                                                                    // +0
                  Line({{"cmd", "wait"}, {"seconds", 3.5}}) +
                  Line({{"cmd", "tap"}, {"path", "DialogsCanvas/EpisodeCompletedDialog/Body/ContinueButton"}}) +
                  Line({{"cmd", "until"}, {"scene", "PackagesScene"}, {"timeout", 15}}) +
                  Line({{"cmd", "wait"}, {"seconds", 3}}) +                                             // +4
                  Line({{"cmd", "text"}, {"path", "PackagesCanvas/TutorialDialog/Text"}}) +            // +5
                  Line({{"cmd", "screenshot"}, {"file", Shot(std::string("tutorial_play_button_") + size.name)}}) +         // +6
                  Line({{"cmd", "tap"}, {"path", std::string(CARD) + "/Available/PlayButton"}}) +      // +7
                  Line({{"cmd", "until"}, {"scene", "GamePlay"}, {"timeout", 15}}) +                   // +8
                  Line({{"cmd", "until"}, {"path", "EpisodeCanvas/LupeHand"}, {"active", true}, {"timeout", 15}}) +  // +9
                  Line({{"cmd", "wait"}, {"seconds", 1}}) +                                            // +10
                  Line({{"cmd", "text"}, {"path", "TutorialCanvas/TutorialDialog/Text"}}) +           // +11
                  Line({{"cmd", "screenshot"}, {"file", Shot(std::string("binary_magnifier_") + size.name)}}) +          // +12
                  Line({{"cmd", "tap"}, {"path", "EpisodeCanvas/LupeHintButton"}}) +                   // +13
                  Line({{"cmd", "wait"}, {"seconds", 1.5}}) +                                          // +14
                  Line({{"cmd", "get"}, {"path", "Hints"}, {"component", "HintsManager"}, {"field", "lupeHintWord"}}) +  // +15
                  Line({{"cmd", "prefs"}, {"global", "lupe_hint_pref"}}) +                             // +16
                  Line({{"cmd", "find"}, {"path", "EpisodeCanvas/LupeHand"}}) +                        // +17
                  Line({{"cmd", "quit"}});
        a = RunScript(script, size.window);
        ASSERT_EQ(a.size(), packagesAnswer + 19) << Read("answers.txt") << Read("log.txt");
        // This covers the finds for hidden hands too: a find without a match still answers ok,
        // with an empty list, so those are checked separately.
        for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i].value("ok", false)) << "answer " << i << ": " << a[i].dump();
        // The hand showed each guided object before it was tapped, and the third word after the pinch.
        for (size_t i = 0; i < handAnswers.size(); ++i) {
            // The default is a null value, which equals no object's path, so an answer without a
            // value fails.
            EXPECT_EQ(a[handAnswers[i]].value("value", json()), objects[i]) << a[handAnswers[i]].dump();
        }
        EXPECT_EQ(a[zoomHandBefore].at("objects").at(0).value("active", false), true) << a[zoomHandBefore].dump();
        // A hidden object is not found at all.
        EXPECT_TRUE(a[zoomHandBefore + 3].at("objects").empty()) << a[zoomHandBefore + 3].dump();
        EXPECT_EQ(a[packagesAnswer + 5].value("text", ""), "Well done! Press Play to continue the investigation.");
        EXPECT_NE(a[packagesAnswer + 11].value("text", "").find("magnifier"), std::string::npos) << a[packagesAnswer + 11].dump();
        // A missing value counts as empty and fails as well.
        EXPECT_FALSE(a[packagesAnswer + 15].value("value", std::string()).empty()) << "the hint points at the lesson's object";
        const json& stock = a[packagesAnswer + 16];
        // Either the preference has not been stored or it still holds 4. An answer without
        // "exists" is treated as stored, so its value is then compared.
        EXPECT_TRUE(!stock.value("exists", true) || stock["value"] == 4) << "the lesson's hint is free: " << stock.dump();
        EXPECT_TRUE(a[packagesAnswer + 17].at("objects").empty()) << "the magnifier's hand has gone";
        // The tutorial's steps reach the analytics log (in the player's language, blanks as "_").
        const std::string events = Read("data/analytics.jsonl");
        for (const char* name : {"en_tut_episode_started_0", "en_tut_started_for_word_Teapot", "en_tut_word_found_Teapot",
                                 "en_tut_started_for_word_Teddy_Bear", "en_tut_word_found_Teddy_Bear",
                                 "en_tut_episode_completed_0", "en_tut_episode_started_1", "en_tut_lupe_hint_started",
                                 "en_hint_highlight_used_with_tutorial"}) {
            // The closing quote is part of the search, so a name ending in _1 is not matched by
            // one ending in _10. Only presence is checked, not the order of the events.
            EXPECT_NE(events.find("\"name\":\"" + std::string(name) + "\""), std::string::npos) << name;
        }
    }
}
