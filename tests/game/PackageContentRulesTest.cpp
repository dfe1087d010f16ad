/*
 * Runs the package content check on two asset trees and reads the resulting report. The game's own
 * assets must give no error at all. A small tree written to a temporary folder has one gap for
 * each rule under test and must give exactly those errors, each found by its field path and part
 * of its message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/ContentReport.h"
#include "game/flow/PackageContentRules.h"
#include "support/SourceDir.h"
#include "support/TemporaryFolder.h"

namespace hog {
namespace {

TEST(PackageContentRules, EveryShippedPackageHasItsChaptersAndEveryCaseItsWayToTheNext) {
    stage::ContentReport report;
    PackageContentRules::Check(std::filesystem::path(stage::testing::SourceDir()) / "assets", report);
    // The text after << is evaluated only when the expectation fails, so Errors()[0] is not
    // touched while the list is empty.
    EXPECT_TRUE(report.Errors().empty()) << report.Errors()[0].ToString();
}

TEST(PackageContentRules, AMissingChapterCaseDataOrUnlockConversationFailsTheCheck) {
    namespace fs = std::filesystem;
    TemporaryFolder folder;
    const fs::path resources = fs::path(folder.Path()) / "resources";
    fs::create_directories(resources / "Packages");
    // Its chapters run from 1 up to and including the total, so a count of 3 asks for data for
    // cases 1, 2 and 3.
    std::ofstream(resources / "Packages/Cases.asset.json")
        << R"({"type": "PackageInfo", "_packType": "CASES", "_totalChaptersCount": 3,
               "_chapterInfoPath": "/Cases/ChaptersInfo/Chapter_", "_menuConversationsInfoPath": "/Cases/MenuConversations/Chapter_"})";
    // Here the same total of 3 asks only for chapters 1 and 2: the missing chapter 2 is reported
    // and chapter 3 is not.
    std::ofstream(resources / "Packages/Part2.asset.json")
        << R"({"type": "PackageInfo", "_packType": "PART_2", "_reachedChapterDefValue": 1, "_totalChaptersCount": 3,
               "_chapterInfoPath": "/Part2/ChaptersInfo/Chapter_"})";
    const std::string good = R"({"type": "CaseChaptersInfo", "chapterImage": "office_card", "_characterSprite": "portrait_otto",
                                 "_chapterNumbers": [1, 1, 1, 1, 1]})";
    for (const char* language : {"en", "fr"}) {
        fs::create_directories(resources / "languages" / language / "Cases/ChaptersInfo");
        fs::create_directories(resources / "languages" / language / "Part2/ChaptersInfo");
        std::ofstream(resources / "languages" / language / "Cases/ChaptersInfo/Chapter_1.asset.json") << good;
        std::ofstream(resources / "languages" / language / "Part2/ChaptersInfo/Chapter_1.asset.json") << R"({"type": "ChapterInfo"})";
    }
    // Case 2's French data lost its client's picture and its scenes; case 3 has no data at all.
    std::ofstream(resources / "languages/en/Cases/ChaptersInfo/Chapter_2.asset.json") << good;
    std::ofstream(resources / "languages/fr/Cases/ChaptersInfo/Chapter_2.asset.json")
        << R"({"type": "CaseChaptersInfo", "chapterImage": "street_card"})";
    // Case 1 opens case 2; case 2 has no conversation to open case 3.
    fs::create_directories(resources / "languages/en/Cases/MenuConversations");
    // Written in English only, which is enough for case 1 to pass. The name carries episode 5, the
    // one that opens the next case.
    std::ofstream(resources / "languages/en/Cases/MenuConversations/Chapter_1_episode_5.asset.json") << R"({"type": "Conversation"})";

    stage::ContentReport report;
    PackageContentRules::Check(folder.Path(), report);
    std::string all;
    for (const stage::ContentError& e : report.Errors()) all += e.ToString() + "\n";
    EXPECT_TRUE(report.HasError("/_totalChaptersCount", "chapter 3 has no English chapter data")) << all;
    EXPECT_TRUE(report.HasError("/_totalChaptersCount", "chapter 2 has no English chapter data")) << "part two's chapter 2\n" << all;
    EXPECT_TRUE(report.HasError("/_characterSprite", "picture in every language")) << all;
    EXPECT_TRUE(report.HasError("/_chapterNumbers", "five episodes")) << all;
    EXPECT_TRUE(report.HasError("/_menuConversationsInfoPath", "case 2 has no menu conversation")) << all;
    EXPECT_FALSE(report.HasError("/_menuConversationsInfoPath", "case 1 has no")) << all;
    // The exact count rules out extra complaints, such as one about case 3, which is the last and
    // needs no conversation to open another.
    EXPECT_EQ(report.Errors().size(), 5u) << all;
}

}  // namespace
}  // namespace hog
