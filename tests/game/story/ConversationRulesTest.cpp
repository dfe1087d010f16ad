/*
 * Checks the rules that compare translated conversations with their English master. The test
 * writes a small resources tree to a temporary folder, runs the check over it and reads the
 * collected errors as one string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/ContentReport.h"
#include "game/story/ConversationRules.h"
#include "support/TemporaryFolder.h"

namespace hog {
namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
    // The folders come first, because an ofstream does not create them.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::string Joined(const stage::ContentReport& report) {
    std::string all;
    for (const auto& e : report.Errors()) all += e.ToString() + "\n";
    return all;
}

TEST(ConversationRules, TwinsMatchTheMasterLineForLineAndSpeakersAreKnownCharacters) {
    TemporaryFolder folder;
    const std::filesystem::path resources = std::filesystem::path(folder.Path()) / "resources";
    Write(resources / "Characters/nora.asset.json", R"({"type": "CharactersInfo"})");
    // Nora has a character file and 'ghost' has none, which plants the one error expected from the
    // master itself.
    const std::string master = R"({"type": "Conversation", "characters": ["nora", "ghost"], "sides": ["LEFT", "RIGHT"],
        "sprites": ["portrait_nora", "portrait_nora"], "order": ["nora", "ghost"], "text": ["Hello.", "Boo."]})";
    Write(resources / "languages/en/Talk/Hello.asset.json", master);
    // A good twin, one a line short and one with other speakers.
    Write(resources / "languages/fr/Talk/Hello.asset.json", R"({"type": "Conversation", "order": ["nora", "ghost"], "text": ["Salut.", "Bouh."]})");
    Write(resources / "languages/ru/Talk/Hello.asset.json", R"({"type": "Conversation", "order": ["nora", "ghost"], "text": ["Привет."]})");
    // The line count matches here and just the order of speakers differs, so this twin adds a
    // single error.
    Write(resources / "languages/ja/Talk/Hello.asset.json", R"({"type": "Conversation", "order": ["ghost", "nora"], "text": ["a", "b"]})");
    // Other data assets are not conversations.
    Write(resources / "languages/en/Talk/Words.asset.json", R"({"type": "WordInfo", "order": ["x"]})");

    stage::ContentReport report;
    ConversationRules::Check(std::filesystem::path(folder.Path()), report);
    const std::string all = Joined(report);
    // One error each from the English, Russian and Japanese files; the French twin and the
    // WordInfo asset add none. The exact count catches a rule that reports too much, which the
    // searches below would miss.
    EXPECT_EQ(report.Errors().size(), 3u) << all;
    EXPECT_NE(all.find("languages/en/Talk/Hello.asset.json: /order: speaker 'ghost' is no known character"), std::string::npos) << all;
    EXPECT_NE(all.find("languages/ru/Talk/Hello.asset.json: /text: 1 lines where the English master has 2"), std::string::npos) << all;
    EXPECT_NE(all.find("languages/ja/Talk/Hello.asset.json: /order: the speakers differ"), std::string::npos) << all;
}

}  // namespace
}  // namespace hog
