/*
 * Runs the word check over the shipped assets, where it must find nothing, and over a temporary
 * folder of made-up words, where it must report a language whose text is missing or empty, once
 * per word and language.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/ContentReport.h"
#include "game/episode/WordRules.h"
#include "support/SourceDir.h"
#include "support/TemporaryFolder.h"

namespace hog {
namespace {

TEST(WordRules, EveryShippedWordNamesItsObjectInAllTenLanguages) {
    stage::ContentReport report;
    WordRules::Check(std::filesystem::path(stage::testing::SourceDir()) / "assets", report);
    // The message is built only when the check fails, so Errors()[0] is not read from an empty
    // list.
    EXPECT_TRUE(report.Errors().empty()) << report.Errors()[0].ToString();
}

TEST(WordRules, AWordMissingOrEmptyInALanguageFailsTheCheck) {
    TemporaryFolder folder;
    const std::filesystem::path words = std::filesystem::path(folder.Path()) / "resources/Words";
    std::filesystem::create_directories(words);
    // Nine of the ten languages; the key and lamp files add French themselves, one as a text and
    // one as an empty one.
    const std::string all = R"("word_en": "Key", "word_ru": "Ключ", "word_es": "Llave", "word_ja": "鍵", "word_ko": "열쇠",
                               "word_pt": "Chave", "word_it": "Chiave", "word_ge": "Schlüssel", "word_cn": "钥匙")";
    std::ofstream(words / "key.asset.json") << R"({"type": "WordInfo", )" << all << R"(, "word_fr": "Clé"})";
    std::ofstream(words / "lamp.asset.json") << R"({"type": "WordInfo", )" << all << R"(, "word_fr": ""})";
    std::ofstream(words / "cup.asset.json") << R"({"type": "WordInfo", "word_en": "Cup"})";
    std::ofstream(words / "other.asset.json") << R"({"type": "EpisodeInfo"})";
    stage::ContentReport report;
    WordRules::Check(folder.Path(), report);
    EXPECT_TRUE(report.HasError("/word_fr", "missing in this language"));
    size_t lamp = 0;
    size_t cup = 0;
    for (const stage::ContentError& e : report.Errors()) {
        const std::string text = e.ToString();
        lamp += text.find("lamp.asset.json") != std::string::npos;
        cup += text.find("cup.asset.json") != std::string::npos;
        EXPECT_EQ(text.find("key.asset.json"), std::string::npos) << text;
    }
    EXPECT_EQ(lamp, 1u);
    // Ten languages less the English one given.
    EXPECT_EQ(cup, 9u);
}

}  // namespace
}  // namespace hog
