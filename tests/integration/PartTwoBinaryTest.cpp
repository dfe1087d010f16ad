#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/text/CaseMapping.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "tests/integration/HogRun.h"
#include "tests/integration/NginxServer.h"

using nlohmann::json;

namespace {

constexpr const char* ACCEPT = "ConsentDialog/Panel/ConsentAccept";
constexpr const char* LOADING = "LoadingScreen/LoadingGraphic";
constexpr const char* WORDS_PANEL = "EpisodeCanvas/WordsPanel";
constexpr const char* PART_TWO_ENTRY = "PackagesCanvas/MainMenuPage/Part two";
constexpr const char* PART_TWO_LIST = "PackagesCanvas/Part2Chapters";
constexpr int SLOTS = 4;

std::string Line(const json& command) { return command.dump() + "\n"; }

json ReadJson(const std::string& path) {
    std::ifstream in(std::string(HOG_SOURCE_DIR) + "/" + path);
    return json::parse(in, nullptr, false);
}

// The English words of the objects a downloadable chapter's drawing holds.
std::vector<std::string> WordsOf(const std::string& folder, int chapter) {
    std::ifstream in(std::string(HOG_SOURCE_DIR) + "/assets/downloadable/" + folder + "/Chapter_" +
                     std::to_string(chapter) + ".template.json");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::set<std::string> names;
    const std::regex reference("\"Words/([a-z_]+)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), reference); it != std::sregex_iterator(); ++it) {
        names.insert((*it)[1]);
    }
    std::vector<std::string> out;
    for (const std::string& name : names) {
        const json word = ReadJson("assets/resources/Words/" + name + ".asset.json");
        if (word.contains("word_en")) out.push_back(stage::CaseMapping::ToLower(word["word_en"].get<std::string>()));
    }
    return out;
}

}  // namespace

// The real program with a player who has finished part one: the menu page offers part two, its
// list holds chapter 1, whose play button downloads the harbour from nginx and plays its first
// episode.
class PartTwoBinary : public hog::testing::HogRun {
protected:
    void StorePartOneFinished() {
        const json part1 = ReadJson("assets/resources/Packages/Part1Package.asset.json");
        ASSERT_TRUE(part1.contains("_prefName"));
        const std::string prefix = part1["_prefName"].get<std::string>();
        const int total = part1["_totalChaptersCount"].get<int>();
        ASSERT_TRUE(stage::Settings::LoadFile(std::string(HOG_SOURCE_DIR) + "/" + stage::Settings::DEFAULT_FILE));
        std::filesystem::create_directories(folder / "data");
        {
            stage::PreferenceStore store((folder / "data" / hog::GamePreferences::FILE_NAME).string());
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::Package(prefix, hog::PrefKeys::REACHED_CHAPTER.name), total));
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(prefix, 0), 2));
            for (int chapter = 1; chapter < total; ++chapter) {
                EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(prefix, chapter), 8));
            }
        }
        stage::Settings::LoadText("{}", "no settings");
    }

    std::vector<json> RunScript(const std::string& options, const std::string& script) {
        EXPECT_EQ(Run("--seed 7 " + options + " --automation -", script), 0) << Read("log.txt");
        return Answers();
    }
};

TEST_F(PartTwoBinary, AfterPartOneTheMenuPageOpensPartTwoAndItsFirstChapterDownloadsAndPlays) {
    ASSERT_TRUE(std::filesystem::exists(std::string(HOG_BINARY_DIR) + "/server/downloadable_files_v1/part_2_chapter_1"))
        << "the build packs part two's chapter 1 into build/server";
    StorePartOneFinished();
    hog::testing::NginxServer nginx(std::string(HOG_BINARY_DIR) + "/server", folder / "nginx");
    std::string error;
    ASSERT_TRUE(nginx.Start(&error)) << error;
    const std::string server = "--content-server " + nginx.BaseAddress() + "downloadable_files_v1/";

    std::vector<json> a = RunScript(server, Line({{"cmd", "until"}, {"path", ACCEPT}, {"active", true}, {"timeout", 5}}) +
                                                Line({{"cmd", "tap"}, {"path", ACCEPT}}) + Line({{"cmd", "quit"}}));
    ASSERT_EQ(a.size(), 3u) << Read("answers.txt") << Read("log.txt");

    const std::string shot = (std::filesystem::path(HOG_BINARY_DIR) / "screenshots" / "binary_part_2_chapter_1.png").string();
    std::filesystem::create_directories(std::filesystem::path(shot).parent_path());
    std::string script = Line({{"cmd", "until"}, {"scene", "PackagesScene"}, {"timeout", 30}}) +
                         Line({{"cmd", "until"}, {"path", LOADING}, {"active", false}, {"timeout", 30}}) +
                         Line({{"cmd", "until"}, {"path", PART_TWO_ENTRY}, {"active", true}, {"timeout", 10}}) +
                         Line({{"cmd", "tap"}, {"path", PART_TWO_ENTRY}}) +
                         Line({{"cmd", "until"}, {"path", PART_TWO_LIST}, {"active", true}, {"timeout", 10}}) +
                         Line({{"cmd", "wait"}, {"seconds", 2}}) +
                         Line({{"cmd", "find"}, {"name", "PlayButton"}});
    a = RunScript(server, script + Line({{"cmd", "quit"}}));
    ASSERT_EQ(a.size(), 8u) << Read("answers.txt") << Read("log.txt");
    for (size_t i = 0; i < 6; ++i) ASSERT_TRUE(a[i].value("ok", false)) << i << ": " << a[i].dump() << Read("log.txt");
    const json buttons = a[6].value("objects", json::array());
    ASSERT_EQ(buttons.size(), 1u) << "part two's chapter 1 alone can be played: " << a[6].dump();
    const json point = buttons[0].at("screen");

    // The menu page keeps the list last opened: the next start lands in part two's list.
    script = Line({{"cmd", "until"}, {"scene", "PackagesScene"}, {"timeout", 30}}) +
             Line({{"cmd", "until"}, {"path", LOADING}, {"active", false}, {"timeout", 30}}) +
             Line({{"cmd", "until"}, {"path", PART_TWO_LIST}, {"active", true}, {"timeout", 10}}) +
             Line({{"cmd", "wait"}, {"seconds", 2}}) + Line({{"cmd", "tap"}, {"screen", point}}) +
             Line({{"cmd", "until"}, {"scene", "GamePlay"}, {"timeout", 600}}) +
             Line({{"cmd", "until"}, {"path", LOADING}, {"active", false}, {"timeout", 600}}) +
             // The chapter opens with Harrow's news.
             Line({{"cmd", "until"}, {"path", "ConversationPanel/Lines/Line"}, {"active", true}, {"timeout", 30}}) +
             Line({{"cmd", "wait"}, {"seconds", 1}}) + Line({{"cmd", "text"}, {"path", "ConversationPanel/Lines/Line"}});
    const size_t first = 10;
    for (int i = 0; i < 8; ++i) {
        script += Line({{"cmd", "tap"}, {"path", "ConversationPanel"}}) + Line({{"cmd", "wait"}, {"seconds", 0.6}});
    }
    script += Line({{"cmd", "until"}, {"path", WORDS_PANEL}, {"active", true}, {"timeout", 60}});
    const size_t slots = first + 16 + 1;
    for (int slot = 0; slot < SLOTS; ++slot) {
        script += Line({{"cmd", "text"}, {"path", std::string(WORDS_PANEL) + "/Slot " + std::to_string(slot) + "/Word"}});
    }
    script += Line({{"cmd", "get"}, {"path", "LevelLoaderManager"}, {"component", "LevelLoaderManager"}, {"field", "ChapterNumber"}}) +
              Line({{"cmd", "wait"}, {"seconds", 1}}) + Line({{"cmd", "screenshot"}, {"file", shot}}) + Line({{"cmd", "quit"}});
    a = RunScript(server, script);
    ASSERT_EQ(a.size(), slots + SLOTS + 4) << Read("answers.txt") << Read("log.txt");
    for (size_t i = 0; i < a.size() - 1; ++i) {
        if (i >= first && i < first + 16 && !a[i].value("ok", false)) continue;  // taps after the conversation
        ASSERT_TRUE(a[i].value("ok", false)) << i << ": " << a[i].dump() << Read("log.txt");
    }
    EXPECT_NE(a[first - 1].value("text", "").find("Jacob Marr"), std::string::npos) << a[first - 1].dump();
    EXPECT_NE(Read("log.txt").find("Harbour_Dawn"), std::string::npos) << "the chapter's first-time conversation is loaded";

    const std::vector<std::string> words = WordsOf("part_2_chapter_1", 1);
    ASSERT_GE(words.size(), 20u);
    for (int slot = 0; slot < SLOTS; ++slot) {
        std::string shown = a[slots + size_t(slot)].value("text", "");
        if (const auto tag = shown.find(" <sprite="); tag != std::string::npos) shown.resize(tag);
        EXPECT_NE(std::find(words.begin(), words.end(), stage::CaseMapping::ToLower(shown)), words.end())
            << "slot " << slot << " shows a word the harbour has not: " << shown;
    }
    EXPECT_EQ(a[slots + SLOTS].value("value", -1), 1) << a[slots + SLOTS].dump();
    const std::string access = Read("nginx/access.log");
    EXPECT_NE(access.find("GET /downloadable_files_v1/part_2_chapter_1 "), std::string::npos) << access;
}

// The same finished part one with part two under way: the seasonal card (its end date set far
// ahead in a copy of the settings) starts the event's first episode for free from nginx; both
// clue books open on the packages screen and turn their pages by a drag and a tap.
TEST_F(PartTwoBinary, TheSeasonalChapterPlaysAndBothClueBooksTurnTheirPages) {
    ASSERT_TRUE(std::filesystem::exists(std::string(HOG_BINARY_DIR) + "/server/downloadable_files_v1/christmas_chapter_1"));
    StorePartOneFinished();
    {
        const json part2 = ReadJson("assets/resources/Packages/Part2Package.asset.json");
        // Stored keys carry the application's identifier from the build settings.
        ASSERT_TRUE(stage::Settings::LoadFile(std::string(HOG_SOURCE_DIR) + "/" + stage::Settings::DEFAULT_FILE));
        stage::PreferenceStore store((folder / "data" / hog::GamePreferences::FILE_NAME).string());
        const std::string prefix = part2["_prefName"].get<std::string>();
        EXPECT_TRUE(store.SetInt(hog::PrefKeys::Package(prefix, hog::PrefKeys::REACHED_CHAPTER.name), 2));
        EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(prefix, 1), 8));
        stage::Settings::LoadText("{}", "no settings");
    }
    json settings = ReadJson("assets/settings.json");
    settings["seasonalEventEndDate"] = "2099-01-15";
    std::ofstream(folder / "settings.json") << settings.dump(1);
    hog::testing::NginxServer nginx(std::string(HOG_BINARY_DIR) + "/server", folder / "nginx");
    std::string error;
    ASSERT_TRUE(nginx.Start(&error)) << error;
    const std::string options = "--settings settings.json --content-server " + nginx.BaseAddress() + "downloadable_files_v1/";

    std::vector<json> a = RunScript(options, Line({{"cmd", "until"}, {"path", ACCEPT}, {"active", true}, {"timeout", 5}}) +
                                                 Line({{"cmd", "tap"}, {"path", ACCEPT}}) + Line({{"cmd", "quit"}}));
    ASSERT_EQ(a.size(), 3u) << Read("answers.txt") << Read("log.txt");

    const auto shots = std::filesystem::path(HOG_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    const std::string open = Line({{"cmd", "until"}, {"scene", "PackagesScene"}, {"timeout", 30}}) +
                             Line({{"cmd", "until"}, {"path", LOADING}, {"active", false}, {"timeout", 30}}) +
                             Line({{"cmd", "wait"}, {"seconds", 1}});
    // Part one's book from its list, then part two's: a drag turns back a page, a tap turns it again.
    const std::string book1 = "PackagesCanvas/Part1Book/Book";
    const std::string book2 = "PackagesCanvas/Part2Book/Book";
    std::string script = open + Line({{"cmd", "tap"}, {"path", "PackagesCanvas/MainMenuPage/Part one"}}) +
                         Line({{"cmd", "tap"}, {"path", "PackagesCanvas/LeftCornerButtons/Book"}}) +
                         Line({{"cmd", "until"}, {"path", "PackagesCanvas/Part1Book"}, {"active", true}, {"timeout", 5}}) +
                         Line({{"cmd", "wait"}, {"seconds", 0.5}}) + Line({{"cmd", "get"}, {"path", book1}, {"component", "PageCurlBook"}, {"field", "_currentSheet"}}) +
                         Line({{"cmd", "drag"}, {"from", {{"screen", {420, 360}}}}, {"to", {{"screen", {900, 360}}}}, {"seconds", 0.6}}) +
                         Line({{"cmd", "wait"}, {"seconds", 1}}) +
                         Line({{"cmd", "get"}, {"path", book1}, {"component", "PageCurlBook"}, {"field", "_currentSheet"}}) +
                         Line({{"cmd", "tap"}, {"path", "PackagesCanvas/Part1Book/Close"}}) +
                         Line({{"cmd", "tap"}, {"path", "PackagesCanvas/BackButton"}}) +
                         Line({{"cmd", "tap"}, {"path", "PackagesCanvas/MainMenuPage/Part two"}}) +
                         Line({{"cmd", "tap"}, {"path", "PackagesCanvas/LeftCornerButtons/Book"}}) +
                         Line({{"cmd", "until"}, {"path", "PackagesCanvas/Part2Book"}, {"active", true}, {"timeout", 5}}) +
                         Line({{"cmd", "wait"}, {"seconds", 0.5}}) + Line({{"cmd", "get"}, {"path", book2}, {"component", "PageCurlBook"}, {"field", "_currentSheet"}}) +
                         Line({{"cmd", "tap"}, {"screen", {400, 360}}}) + Line({{"cmd", "wait"}, {"seconds", 1}}) +
                         Line({{"cmd", "get"}, {"path", book2}, {"component", "PageCurlBook"}, {"field", "_currentSheet"}}) +
                         Line({{"cmd", "screenshot"}, {"file", (shots / "binary_part_2_book.png").string()}}) +
                         Line({{"cmd", "tap"}, {"path", "PackagesCanvas/Part2Book/Close"}}) +
                         // The seasonal card: its dialog, the free start, the first episode.
                         Line({{"cmd", "until"}, {"path", "PackagesCanvas/ChristmasEvent/ChristmasButton"}, {"active", true}, {"timeout", 5}}) +
                         Line({{"cmd", "tap"}, {"path", "PackagesCanvas/ChristmasEvent/ChristmasButton"}}) +
                         Line({{"cmd", "tap"}, {"path", "PackagesCanvas/ChristmasEvent/ChristmasDialog/Card/StartState/StartButton"}}) +
                         Line({{"cmd", "until"}, {"scene", "GamePlay"}, {"timeout", 600}}) +
                         Line({{"cmd", "until"}, {"path", LOADING}, {"active", false}, {"timeout", 600}}) +
                         Line({{"cmd", "until"}, {"path", WORDS_PANEL}, {"active", true}, {"timeout", 60}}) +
                         Line({{"cmd", "text"}, {"path", std::string(WORDS_PANEL) + "/Slot 0/Word"}}) +
                         Line({{"cmd", "get"}, {"path", "LevelLoaderManager"}, {"component", "LevelLoaderManager"}, {"field", "ChapterNumber"}}) +
                         Line({{"cmd", "screenshot"}, {"file", (shots / "binary_christmas_episode.png").string()}}) + Line({{"cmd", "quit"}});
    a = RunScript(options, script);
    ASSERT_EQ(a.size(), 33u) << Read("answers.txt") << Read("log.txt");
    for (size_t i = 0; i < a.size() - 1; ++i) ASSERT_TRUE(a[i].value("ok", false)) << i << ": " << a[i].dump() << Read("log.txt");
    const int opened1 = a[7].value("value", -1);
    EXPECT_GT(opened1, 0) << "part one's book opens at its last reached chapter";
    EXPECT_EQ(a[10].value("value", -1), opened1 - 1) << "a drag from the left page turns back";
    EXPECT_EQ(a[17].value("value", -1), 1) << "part two's book opens at chapter 2's spread";
    EXPECT_EQ(a[20].value("value", -1), 0) << "a tap on the left half turns back to chapter 1";
    const std::vector<std::string> words = WordsOf("christmas_chapter_1", 1);
    std::string shown = a[29].value("text", "");
    if (const auto tag = shown.find(" <sprite="); tag != std::string::npos) shown.resize(tag);
    EXPECT_NE(std::find(words.begin(), words.end(), stage::CaseMapping::ToLower(shown)), words.end()) << shown;
    EXPECT_EQ(a[30].value("value", -1), 1);
    EXPECT_NE(Read("nginx/access.log").find("GET /downloadable_files_v1/christmas_chapter_1 "), std::string::npos);
}

// The first case from the menu page: its start button plays the client's conversation, after which
// the case card's play button downloads the office from nginx and plays the case's first episode.
TEST_F(PartTwoBinary, TheFirstCaseStartsWithItsClientsConversationAndPlaysFromNginx) {
    ASSERT_TRUE(std::filesystem::exists(std::string(HOG_BINARY_DIR) + "/server/downloadable_files_v1/cases_chapter_1"));
    StorePartOneFinished();
    hog::testing::NginxServer nginx(std::string(HOG_BINARY_DIR) + "/server", folder / "nginx");
    std::string error;
    ASSERT_TRUE(nginx.Start(&error)) << error;
    const std::string server = "--content-server " + nginx.BaseAddress() + "downloadable_files_v1/";
    std::vector<json> a = RunScript(server, Line({{"cmd", "until"}, {"path", ACCEPT}, {"active", true}, {"timeout", 5}}) +
                                                Line({{"cmd", "tap"}, {"path", ACCEPT}}) + Line({{"cmd", "quit"}}));
    ASSERT_EQ(a.size(), 3u) << Read("answers.txt") << Read("log.txt");

    const std::string card = "PackagesCanvas/CasesChapters/Scroll/Content/CaseItem/Available";
    std::string script = Line({{"cmd", "until"}, {"scene", "PackagesScene"}, {"timeout", 30}}) +
                         Line({{"cmd", "until"}, {"path", LOADING}, {"active", false}, {"timeout", 30}}) +
                         Line({{"cmd", "wait"}, {"seconds", 1}}) +
                         Line({{"cmd", "tap"}, {"path", "PackagesCanvas/MainMenuPage/Cases"}}) +
                         Line({{"cmd", "wait"}, {"seconds", 1}}) +
                         Line({{"cmd", "tap"}, {"path", card + "/StartButton"}}) +
                         Line({{"cmd", "until"}, {"path", "ConversationPanel/Lines/Line"}, {"active", true}, {"timeout", 10}}) +
                         Line({{"cmd", "wait"}, {"seconds", 1}}) +
                         Line({{"cmd", "text"}, {"path", "ConversationPanel/Lines/Line"}});
    const size_t before = 9;
    for (int i = 0; i < 8; ++i) {
        script += Line({{"cmd", "tap"}, {"path", "ConversationPanel"}}) + Line({{"cmd", "wait"}, {"seconds", 0.6}});
    }
    script += Line({{"cmd", "until"}, {"path", card + "/PlayButton"}, {"active", true}, {"timeout", 20}}) +
              Line({{"cmd", "wait"}, {"seconds", 1}}) + Line({{"cmd", "tap"}, {"path", card + "/PlayButton"}}) +
              Line({{"cmd", "until"}, {"scene", "GamePlay"}, {"timeout", 600}}) +
              Line({{"cmd", "until"}, {"path", LOADING}, {"active", false}, {"timeout", 600}}) +
              Line({{"cmd", "until"}, {"path", WORDS_PANEL}, {"active", true}, {"timeout", 60}}) +
              Line({{"cmd", "text"}, {"path", std::string(WORDS_PANEL) + "/Slot 0/Word"}}) + Line({{"cmd", "quit"}});
    a = RunScript(server, script);
    ASSERT_EQ(a.size(), before + 16 + 8) << Read("answers.txt") << Read("log.txt");
    for (size_t i = 0; i < a.size() - 1; ++i) {
        // A tap after the conversation has gone finds no panel; that is fine.
        if (i >= before && i < before + 16 && !a[i].value("ok", false)) continue;
        ASSERT_TRUE(a[i].value("ok", false)) << i << ": " << a[i].dump() << Read("log.txt");
    }
    EXPECT_NE(a[before - 1].value("text", "").find("Miss Vale"), std::string::npos) << "Otto speaks first: " << a[before - 1].dump();
    const std::vector<std::string> words = WordsOf("cases_chapter_1", 1);
    std::string shown = a[a.size() - 2].value("text", "");
    if (const auto tag = shown.find(" <sprite="); tag != std::string::npos) shown.resize(tag);
    EXPECT_NE(std::find(words.begin(), words.end(), stage::CaseMapping::ToLower(shown)), words.end()) << shown;
    EXPECT_NE(Read("nginx/access.log").find("GET /downloadable_files_v1/cases_chapter_1 "), std::string::npos);
}
