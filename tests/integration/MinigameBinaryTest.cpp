/*
 * Plays two minigame episodes through the built program and checks what it answers. Each test
 * first runs the episode once just to learn its object list, then sends a script that finds the
 * objects, opens the minigame and solves it, and at last runs the episode again with the minigame
 * skipped. Scripts are strings of one-line JSON commands joined together, and their answers are
 * mostly picked out by counting back from the closing quit. StoreReachedEpisode comes before each
 * RunScript call, so a run starts from the stored progress it needs. The flyer test needs one more
 * run, which measures the pieces before they are dragged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/integration/EpisodeRun.h"

using nlohmann::json;

namespace {

constexpr const char* FLYER = "Chapter_2/TornFlyerMinigame";
constexpr const char* PHONE = "Chapter_3/RotaryPhoneMinigame";
constexpr const char* VICTORY = "DialogsCanvas/EpisodeCompletedDialog";

// Both minigames through the real program: the words are tapped, then the torn pieces dragged
// together and the dial's holes pressed, as a player's finger would; and each once more skipped.
class MinigameBinary : public hog::testing::EpisodeRun {
protected:
    // The episode's objects in the order their words come to the panel.
    json EpisodeObjects(const json& play, int chapter, int episode) {
        // A run of its own that quits as soon as the list is read. The caller builds its later
        // scripts from this list, so those runs must draw the same objects.
        StoreReachedEpisode(chapter, episode);
        const auto a = RunScript(EnterEpisode(play) + Get("Episode", "GameController", "generatedFindableObjectsSet") +
                                 Line({{"cmd", "quit"}}));
        // The answers to EnterEpisode fill the first ENTER_ANSWERS places, so the one at that
        // index belongs to the Get. A run that broke off earlier gives an empty array, which the
        // caller's size check then reports together with the answers and the log.
        return a.size() > ENTER_ANSWERS ? a[ENTER_ANSWERS].value("value", json::array()) : json::array();
    }
    // The script up to the opened minigame.
    std::string UpToTheMinigame(const json& play, const json& objects, const std::string& root) {
        // The prize is left out of the taps, and the script then waits for the minigame's root to
        // become active. The extra second lets the opened minigame settle before the first press,
        // drag or measurement.
        return EnterEpisode(play) + FindAllButThePrize(objects) +
               Line({{"cmd", "until"}, {"path", root}, {"active", true}, {"timeout", 4}}) + Line({{"cmd", "wait"}, {"seconds", 1}});
    }
    // Adds four commands: wait for the button to become active, tap it, give the dialog 0.6
    // seconds, then tap the payment by coins. The first timeout is long, 22, because the script
    // has to sit out the time until the skip is offered.
    static std::string Skip() {
        return Line({{"cmd", "until"}, {"path", "DialogsCanvas/SkipMinigameDialog/ActiveSkipButton"}, {"active", true}, {"timeout", 22}}) +
               Line({{"cmd", "tap"}, {"path", "DialogsCanvas/SkipMinigameDialog/ActiveSkipButton"}}) +
               Line({{"cmd", "wait"}, {"seconds", 0.6}}) +
               Line({{"cmd", "tap"}, {"path", "DialogsCanvas/SkipMinigameDialog/Body/SkipWithCoinsButton"}});
    }
    // Searches the dumped text of each answer, wherever in the script it was given. dump() without
    // arguments writes no spaces, so the text looked for must have none either. The quotes count
    // too: "value":"4355" matches a string, not the number 4355.
    static bool AnswerSays(const std::vector<json>& a, const std::string& cmdValue) {
        for (const auto& x : a) {
            if (x.dump().find(cmdValue) != std::string::npos) return true;
        }
        return false;
    }
};

// Dials: a press on each hole, then the dial's turn there and back.
std::string Dial(const std::string& number) {
    std::string script;
    for (size_t i = 0; i < number.size(); ++i) {
        script += hog::testing::EpisodeRun::Command({{"cmd", "tap"}, {"path", std::string(PHONE) + "/Dial/Hole_" + number[i]}});
        // The wait stands only between presses, so "4354" gives four taps and three waits. After
        // the last hole the dial may still be turning, and a caller who wants to dial on must wait
        // for it first.
        if (i + 1 < number.size()) {
            script += hog::testing::EpisodeRun::Command({{"cmd", "until"}, {"path", PHONE}, {"component", "Phone"}, {"field", "isAnimationStarted"},
                                            {"equals", false}, {"timeout", 4}});
        }
    }
    return script;
}

TEST_F(MinigameBinary, ChapterThreeEpisodeFourIsWonOnTheRotaryPhoneAndOnceMoreBySkipping) {
    const json play = PlayButton(3, 4);
    ASSERT_TRUE(play.is_array()) << Read("answers.txt") << Read("log.txt");
    const json objects = EpisodeObjects(play, 3, 4);
    // Also guards the next line, where size() - 2 would wrap round on a list shorter than two.
    ASSERT_GE(objects.size(), 6u) << Read("answers.txt");
    EXPECT_NE(objects[objects.size() - 2].get<std::string>().find("telephone"), std::string::npos) << objects.dump();

    const std::string shots = Shots();
    StoreReachedEpisode(3, 4);
    std::string script = UpToTheMinigame(play, objects, PHONE);
    // The right number is dialled in two halves so that a screenshot can be taken between them.
    // Dial does not wait after its last press, which is why an until for the end of the animation
    // stands between "43" and "55".
    script += Line({{"cmd", "screenshot"}, {"file", shots + "/binary_phone_start.png"}}) +
              // A wrong number first: the busy dots and the message.
              Dial("4354") + TapThroughConversation(1) + Get(PHONE, "Phone", "wrongAttemptsCount") +
              Dial("43") + Line({{"cmd", "screenshot"}, {"file", shots + "/binary_phone_midway.png"}}) +
              Line({{"cmd", "until"}, {"path", PHONE}, {"component", "Phone"}, {"field", "isAnimationStarted"}, {"equals", false}, {"timeout", 4}}) +
              Dial("55") + Line({{"cmd", "wait"}, {"seconds", 1.2}}) + Get(PHONE, "Phone", "collectedNumber") +
              // The studio answers; then the address is written and collected.
              TapThroughConversation(3) + Line({{"cmd", "wait"}, {"seconds", 2}}) +
              Line({{"cmd", "screenshot"}, {"file", shots + "/binary_phone_address.png"}}) +
              Line({{"cmd", "until"}, {"path", VICTORY}, {"active", true}, {"timeout", 15}}) +
              Get("Episode", "GameController", "completed") + Line({{"cmd", "quit"}});
    auto a = RunScript(script);
    // Guards the indices counted from the end. The script closes with the until for the victory,
    // the Get of "completed" and the quit, which makes them size() - 3, size() - 2 and size() - 1.
    ASSERT_GE(a.size(), 3u) << Read("log.txt");
    EXPECT_EQ(a[a.size() - 3].value("ok", false), true) << "the victory: " << a[a.size() - 3].dump() << Read("log.txt");
    EXPECT_TRUE(a[a.size() - 2].value("value", false));
    EXPECT_TRUE(AnswerSays(a, "\"value\":1")) << "one wrong number was counted";
    // The halves "43" and "55" must have joined to "4355" with nothing left over from the wrong
    // "4354" dialled before.
    EXPECT_TRUE(AnswerSays(a, "\"value\":\"4355\"")) << Read("answers.txt");
    EXPECT_TRUE(std::filesystem::is_regular_file(shots + "/binary_phone_address.png"));

    // Once more, skipped for coins: the same call and the same address.
    StoreReachedEpisode(3, 4);
    a = RunScript(UpToTheMinigame(play, objects, PHONE) + Get("CurrenciesController", "CurrenciesController", "coinsCount") + Skip() +
                  Get("CurrenciesController", "CurrenciesController", "coinsCount") + TapThroughConversation(3) +
                  Line({{"cmd", "until"}, {"path", VICTORY}, {"active", true}, {"timeout", 15}}) + Line({{"cmd", "quit"}}));
    ASSERT_GE(a.size(), 2u) << Read("log.txt");
    // The last answer but one is the until for the victory dialog, right before the quit.
    EXPECT_EQ(a[a.size() - 2].value("ok", false), true) << a[a.size() - 2].dump() << Read("log.txt");
}

TEST_F(MinigameBinary, ChapterTwoEpisodeFourIsWonByDraggingTheTornFlyerTogetherAndOnceMoreBySkipping) {
    const json play = PlayButton(2, 4);
    ASSERT_TRUE(play.is_array()) << Read("answers.txt") << Read("log.txt");
    const json objects = EpisodeObjects(play, 2, 4);
    ASSERT_GE(objects.size(), 6u) << Read("answers.txt");

    // The pieces' neighbours and markers, as the cutting step wrote them.
    std::ifstream file(std::string(HOG_BINARY_DIR) + "/generated/resources/Minigames/TornFlyer/Pieces.template.json");
    // With exceptions turned off, a missing or broken file gives a discarded value. contains() is
    // false on that, so the test fails at the next line instead of throwing.
    const json pieces = json::parse(file, nullptr, false);
    ASSERT_TRUE(pieces.contains("children"));
    const size_t count = pieces["children"].size();
    // One link between two pieces: the neighbour's index, the path of the joint on the piece
    // itself, and the path of the marker on the neighbour that the joint has to meet.
    struct Joint { size_t neighbour; std::string joint, compare; };
    std::vector<std::vector<Joint>> joints(count);
    for (size_t n = 0; n < count; ++n) {
        for (const auto& c : pieces["children"][n]["components"]) {
            if (c.value("type", "") != "PuzzlePart") continue;
            for (size_t k = 0; k < c["fromCenterOfOtherPart"].size(); ++k) {
                // Skips six characters, the length of "Piece_", and reads the number behind them:
                // "Piece_3" gives 3.
                const size_t m = std::stoul(c["fromCenterOfOtherPart"][k].get<std::string>().substr(6));
                // The joint lies under piece n, its marker under neighbour m but named after n and
                // k. Joint 0 of piece 2 with neighbour 5 gives "Piece_2/Joint_0" and
                // "Piece_5/Compare_2_0".
                joints[n].push_back({m, "Piece_" + std::to_string(n) + "/Joint_" + std::to_string(k),
                                     "Piece_" + std::to_string(m) + "/Compare_" + std::to_string(n) + "_" + std::to_string(k)});
            }
        }
    }
    // Where every piece and marker lies when the minigame opens.
    const std::string base = std::string(FLYER) + "/Pieces/";
    std::vector<std::string> paths;
    for (size_t n = 0; n < count; ++n) {
        paths.push_back("Piece_" + std::to_string(n));
        for (const auto& j : joints[n]) {
            paths.push_back(j.joint);
            paths.push_back(j.compare);
        }
    }
    StoreReachedEpisode(2, 4);
    std::string script = UpToTheMinigame(play, objects, FLYER);
    // One find per path, in the order of the list, since the answers are matched to the paths by
    // position alone.
    for (const auto& p : paths) script += Line({{"cmd", "find"}, {"path", base + p}, {"all", true}});
    auto a = RunScript(script + Line({{"cmd", "quit"}}));
    ASSERT_GE(a.size(), paths.size() + 1) << Read("log.txt");
    std::map<std::string, std::pair<double, double>> world;
    for (size_t i = 0; i < paths.size(); ++i) {
        // The finds are the last answers before the quit. With 50 answers and 20 paths they take
        // the places 29 to 48, and the quit is 49.
        const json& answer = a[a.size() - 1 - paths.size() + i];
        // Exactly one object must match, otherwise the position read below could be another
        // object's.
        ASSERT_EQ(answer.value("objects", json::array()).size(), 1u) << paths[i] << answer.dump() << Read("log.txt");
        const json& w = answer["objects"][0]["world"];
        world[paths[i]] = {w[0].get<double>(), w[1].get<double>()};
    }
    // Piece 0 starts in its place; each other piece goes where its joint meets the marker of a
    // neighbour already placed (which has moved by its own way there).
    std::vector<std::pair<double, double>> moved(count, {0, 0});
    std::vector<bool> placed(count, false);
    std::vector<size_t> order;
    placed[0] = true;
    // A piece can only be placed once a neighbour is, so one pass may not reach them all. Each
    // pass places at least one more piece as long as any can be reached, so count passes are
    // enough.
    for (size_t round = 0; round < count; ++round) {
        for (size_t n = 1; n < count; ++n) {
            if (placed[n]) continue;
            for (const auto& j : joints[n]) {
                if (!placed[j.neighbour]) continue;
                // The marker's position, shifted by its piece's own move, minus the joint's
                // position. A marker at (2, 1) on a piece moved by (0.5, 0) and a joint at (-1, 3)
                // give a move of (3.5, -2).
                moved[n] = {world[j.compare].first + moved[j.neighbour].first - world[j.joint].first,
                            world[j.compare].second + moved[j.neighbour].second - world[j.joint].second};
                placed[n] = true;
                // A piece is listed after the neighbour it was measured against, so dragging in
                // this order always has that neighbour in place first.
                order.push_back(n);
                break;
            }
        }
    }
    // Fails when some piece has no chain of joints leading back to piece 0.
    ASSERT_EQ(order.size(), count - 1);
    const std::string shots = Shots();
    StoreReachedEpisode(2, 4);
    script = UpToTheMinigame(play, objects, FLYER) + Line({{"cmd", "screenshot"}, {"file", shots + "/binary_flyer_start.png"}});
    for (size_t i = 0; i < order.size(); ++i) {
        const size_t n = order[i];
        // Measured in the run before, so the pieces must open in the same places in this one.
        const auto from = world["Piece_" + std::to_string(n)];
        // Dropped a little off, as a finger would: within the joint's reach.
        script += Line({{"cmd", "drag"}, {"from", {{"world", {from.first, from.second}}}},
                        {"to", {{"world", {from.first + moved[n].first + 0.1, from.second + moved[n].second - 0.15}}}},
                        {"seconds", 0.6}}) +
                  Line({{"cmd", "wait"}, {"seconds", 0.3}});
        // Taken after the second drop.
        if (i == 1) script += Line({{"cmd", "screenshot"}, {"file", shots + "/binary_flyer_midway.png"}});
    }
    script += Line({{"cmd", "wait"}, {"seconds", 0.5}}) + Line({{"cmd", "screenshot"}, {"file", shots + "/binary_flyer_solved.png"}}) +
              Line({{"cmd", "until"}, {"path", "DialogsCanvas/ClueFoundedDialog"}, {"active", true}, {"timeout", 8}}) +
              Line({{"cmd", "wait"}, {"seconds", 1}}) +
              Line({{"cmd", "text"}, {"path", "DialogsCanvas/ClueFoundedDialog/Body/Description"}}) +
              Line({{"cmd", "tap"}, {"path", "DialogsCanvas/ClueFoundedDialog/Body/CloseButton"}}) +
              Line({{"cmd", "until"}, {"path", VICTORY}, {"active", true}, {"timeout", 10}}) + Line({{"cmd", "quit"}});
    a = RunScript(script);
    // The script's last six commands are the until for the clue dialog, a wait, the text, the tap
    // on its close button, the until for the victory and the quit. The checks below read the
    // first, third and fifth of them.
    ASSERT_GE(a.size(), 6u) << Read("log.txt");
    EXPECT_EQ(a[a.size() - 6].value("ok", false), true) << "the clue dialog: " << a[a.size() - 6].dump() << Read("log.txt");
    EXPECT_NE(a[a.size() - 4].value("text", "").find("Blue Anchor"), std::string::npos) << a[a.size() - 4].dump();
    EXPECT_EQ(a[a.size() - 2].value("ok", false), true) << "the victory: " << a[a.size() - 2].dump() << Read("log.txt");

    // Once more, skipped for coins before any piece has moved.
    StoreReachedEpisode(2, 4);
    a = RunScript(UpToTheMinigame(play, objects, FLYER) + Skip() +
                  Line({{"cmd", "until"}, {"path", "DialogsCanvas/ClueFoundedDialog"}, {"active", true}, {"timeout", 8}}) +
                  Line({{"cmd", "tap"}, {"path", "DialogsCanvas/ClueFoundedDialog/Body/CloseButton"}}) +
                  Line({{"cmd", "until"}, {"path", VICTORY}, {"active", true}, {"timeout", 10}}) + Line({{"cmd", "quit"}}));
    // Without the wait and the text the ending is four commands long, so the clue dialog's answer
    // is now at size() - 4 and the victory's still at size() - 2.
    ASSERT_GE(a.size(), 4u) << Read("log.txt");
    EXPECT_EQ(a[a.size() - 4].value("ok", false), true) << a[a.size() - 4].dump() << Read("log.txt");
    EXPECT_EQ(a[a.size() - 2].value("ok", false), true) << a[a.size() - 2].dump() << Read("log.txt");
}

}  // namespace
