#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/text/CaseMapping.h"
#include "tests/integration/HogRun.h"
#include "tools/collect/EventCollector.h"

using nlohmann::json;

namespace {

constexpr const char* ACCEPT = "ConsentDialog/Panel/ConsentAccept";
constexpr const char* PAUSE_TITLE = "DialogsCanvas/LevelPausedDialog/Body/Title";

std::string Line(const json& command) { return command.dump() + "\n"; }

constexpr int CONVERSATION_PRESSES = 30;
// Answers: the way in and the letter, then the conversation's first line, then a press and a wait each,
// then the four words, the pause press, a wait and the pause title.
constexpr size_t LINE_ANSWER = 5 + hog::testing::LETTER_ANSWERS;
constexpr size_t WORDS_ANSWER = LINE_ANSWER + 1 + 2 * CONVERSATION_PRESSES;
constexpr size_t PAUSE_TITLE_ANSWER = WORDS_ANSWER + 6;

// A new player: the consent, straight into the first episode, its letter and opening conversation
// (pressed through), its words, then the pause dialog.
std::string FirstEpisodeScript() {
    std::string script = Line({{"cmd", "until"}, {"path", ACCEPT}, {"active", true}, {"timeout", 5}}) +
                         Line({{"cmd", "tap"}, {"path", ACCEPT}}) +
                         Line({{"cmd", "until"}, {"scene", "GamePlay"}, {"timeout", 30}}) +
                         Line({{"cmd", "wait"}, {"seconds", 2}}) + hog::testing::ReadTheLetter() +
                         Line({{"cmd", "wait"}, {"seconds", 4}}) +
                         Line({{"cmd", "text"}, {"path", "ConversationPanel/Lines/Line"}});
    // Presses after the panel has gone are refused; they change nothing.
    for (int i = 0; i < CONVERSATION_PRESSES; ++i) {
        script += Line({{"cmd", "tap"}, {"path", "ConversationPanel"}}) + Line({{"cmd", "wait"}, {"seconds", 0.4}});
    }
    for (int slot = 0; slot < 4; ++slot) {
        script += Line({{"cmd", "text"}, {"path", "EpisodeCanvas/WordsPanel/Slot " + std::to_string(slot) + "/Word"}});
    }
    script += Line({{"cmd", "tap"}, {"path", "EpisodeCanvas/PauseButton"}}) + Line({{"cmd", "wait"}, {"seconds", 1}}) +
              Line({{"cmd", "text"}, {"path", PAUSE_TITLE}});
    return script;
}

json Texts(const std::string& language, const std::string& relative) {
    std::ifstream in(std::string(HOG_SOURCE_DIR) + "/assets/resources/languages/" + language + "/" + relative);
    return json::parse(in, nullptr, false);
}

}  // namespace

// The real game program on a system set to another language.
class LanguageBinary : public hog::testing::HogRun {
protected:
    // The words of every object the game has, in one language's field.
    static std::vector<std::string> AllWords(const std::string& field) {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(std::string(HOG_SOURCE_DIR) + "/assets/resources/Words")) {
            std::ifstream in(e.path());
            const json word = json::parse(in, nullptr, false);
            if (word.contains(field)) out.push_back(word[field].get<std::string>());
        }
        return out;
    }
};

TEST_F(LanguageBinary, AJapaneseOrRussianSystemPlaysTheFirstEpisodeInItsLanguage) {
    struct Case {
        const char* system;
        const char* folder;
        const char* field;
    };
    for (const Case c : {Case{"ja_JP.UTF-8", "ja", "word_ja"}, Case{"ru_RU.UTF-8", "ru", "word_ru"}}) {
        std::filesystem::remove_all(folder / "data");
        systemLanguage = c.system;
        ASSERT_EQ(Run("--automation -", FirstEpisodeScript() + Line({{"cmd", "quit"}})), 0) << Read("log.txt");
        const auto answers = Answers();
        ASSERT_EQ(answers.size(), PAUSE_TITLE_ANSWER + 2) << Read("answers.txt");
        ASSERT_TRUE(answers[LINE_ANSWER].value("ok", false)) << answers[LINE_ANSWER].dump();
        const std::string line = answers[LINE_ANSWER]["text"];
        EXPECT_TRUE(std::any_of(line.begin(), line.end(), [](char ch) { return (unsigned char)ch >= 0xC0; }))
            << c.system << " opens with a line in Latin letters: " << line;
        for (size_t i = WORDS_ANSWER; i < answers.size(); ++i) ASSERT_TRUE(answers[i].value("ok", false)) << answers[i].dump();
        const std::vector<std::string> words = AllWords(c.field);
        for (int slot = 0; slot < 4; ++slot) {
            std::string shown = answers[WORDS_ANSWER + size_t(slot)]["text"];
            // A word still waiting for its tool carries the lock picture after it.
            if (const auto tag = shown.find(" <sprite="); tag != std::string::npos) shown.resize(tag);
            // Words are shown capitalised.
            const bool known = std::any_of(words.begin(), words.end(), [&](const std::string& w) {
                return !w.empty() && stage::CaseMapping::ToLower(shown) == stage::CaseMapping::ToLower(w);
            });
            EXPECT_TRUE(known) << c.system << " slot " << slot << ": " << shown;
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](char ch) { return (unsigned char)ch >= 0xC0; }))
                << c.system << " shows a word in Latin letters: " << shown;
        }
        const json dialogs = Texts(c.folder, "Dialogs/EpisodeEndTexts.asset.json");
        EXPECT_EQ(answers[PAUSE_TITLE_ANSWER]["text"], dialogs["pauseTitle"]) << c.system;
    }
}

TEST_F(LanguageBinary, ThePlayersEventsReachTheCollectorFromTheRealProgram) {
    hog::tools::EventCollector::Options options;
    options.output = folder / "collected.jsonl";
    hog::tools::EventCollector collector(options);
    ASSERT_TRUE(collector.Start());
    std::ifstream in(std::string(HOG_SOURCE_DIR) + "/assets/settings.json");
    json settings = json::parse(in);
    settings["analyticsCollectorAddress"] = collector.Address();
    std::ofstream(folder / "settings.json") << settings.dump(1);

    systemLanguage = "ja_JP.UTF-8";
    // The upload runs on its own schedule while the game plays on.
    const std::string script = FirstEpisodeScript() + Line({{"cmd", "wait"}, {"seconds", 35}}) + Line({{"cmd", "quit"}});
    ASSERT_EQ(Run("--automation - --settings settings.json", script), 0) << Read("log.txt");
    const auto names = hog::tools::EventCollector::ReadNames(folder / "collected.jsonl");
    auto count = [&](const std::string& name) { return std::count(names.begin(), names.end(), name); };
    EXPECT_EQ(count("ja_part1_episode_opened"), 1) << Read("collected.jsonl");
    EXPECT_EQ(count("ja_part1_item_position_shown"), 4) << Read("collected.jsonl");
    // The local record holds the same events, each once.
    std::ifstream local(folder / "data" / "analytics.jsonl");
    size_t lines = 0;
    for (std::string line; std::getline(local, line);) ++lines;
    EXPECT_EQ(lines, names.size());
}
