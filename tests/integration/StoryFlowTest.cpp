#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/integration/HogRun.h"

using nlohmann::json;
using hog::testing::HogRun;
using hog::testing::LETTER_ANSWERS;
using hog::testing::ReadTheLetter;

namespace {

std::string Line(const json& command) { return command.dump() + "\n"; }

constexpr const char* PANEL = "ConversationPanel";

// The built game, headless: a new player accepts the consent, lands in the first episode, reads
// the letter, presses through every line of the opening conversation, and the words panel comes
// after it.
TEST_F(HogRun, ANewPlayerPressesThroughTheOpeningConversationIntoTheSearch) {
    std::string script = Line({{"cmd", "until"}, {"path", "ConsentDialog/Panel/ConsentAccept"}, {"active", true}, {"timeout", 5}}) +
                         Line({{"cmd", "tap"}, {"path", "ConsentDialog/Panel/ConsentAccept"}}) +
                         Line({{"cmd", "until"}, {"scene", "GamePlay"}, {"timeout", 15}}) +
                         ReadTheLetter() +
                         Line({{"cmd", "until"}, {"path", PANEL}, {"active", true}, {"timeout", 15}}) +
                         Line({{"cmd", "wait"}, {"seconds", 0.5}}) +
                         Line({{"cmd", "text"}, {"path", std::string(PANEL) + "/Lines/LeftSide/Name"}}) +
                         // The words panel waits while the conversation shows.
                         Line({{"cmd", "until"}, {"path", "EpisodeCanvas/WordsPanel"}, {"active", false}, {"timeout", 0.05}});
    // Four lines: a press completes a line, the next goes on.
    for (int i = 0; i < 8; ++i) script += Line({{"cmd", "tap"}, {"path", PANEL}}) + Line({{"cmd", "wait"}, {"seconds", 0.1}});
    script += Line({{"cmd", "until"}, {"path", PANEL}, {"active", false}, {"timeout", 3}}) +
              Line({{"cmd", "until"}, {"path", "EpisodeCanvas/WordsPanel"}, {"active", true}, {"timeout", 3}}) +
              Line({{"cmd", "quit"}});
    ASSERT_EQ(Run("--automation -", script), 0) << Read("log.txt");
    const std::vector<json> answers = Answers();
    ASSERT_EQ(answers.size(), 26u + LETTER_ANSWERS) << Read("answers.txt");
    for (const json& a : answers) EXPECT_TRUE(a.value("ok", false)) << a.dump() << "\n" << Read("log.txt");
    EXPECT_EQ(answers[5 + LETTER_ANSWERS].value("text", ""), "Nora") << answers[5 + LETTER_ANSWERS].dump();
}

}  // namespace
