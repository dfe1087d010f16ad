/*
 * Starts the built program three times on one data folder and checks the JSON answers it gives to
 * a script of commands. The first start accepts the consent, the second finds where the play
 * button lies, and the third repeats the second's commands and goes on to tap that point. Each
 * command yields one answer, so an answer is found by counting the commands before it, and a
 * command added to a script shifts every later index. The save is written before the first start,
 * and nginx has to serve through all three.
 */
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
// The words panel is read as Slot 0 to Slot 3.
constexpr int SLOTS = 4;

std::string Line(const json& command) { return command.dump() + "\n"; }

// With exceptions switched off, a missing or malformed file gives a discarded value instead of a
// throw. contains() is false on such a value, which is why callers ask for a key before they read
// it.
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
    // The capture keeps only the asset name, so "Words/old_lamp" in quotes gives old_lamp. A name
    // with a digit or a capital would not match.
    const std::regex reference("\"Words/([a-z_]+)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), reference); it != std::sregex_iterator(); ++it) {
        // The set drops repeats, since a drawing may refer to one word many times.
        names.insert((*it)[1]);
    }
    std::vector<std::string> out;
    for (const std::string& name : names) {
        const json word = ReadJson("assets/resources/Words/" + name + ".asset.json");
        // Lower case here and on the shown text makes the later comparison independent of how the
        // panel writes its words.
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
    // Writes the save straight into the data folder, before any start of the program. Package and
    // chapter keys are built from the prefix in the part one asset, so they follow that asset if
    // it changes.
    void StorePartOneFinished() {
        const json part1 = ReadJson("assets/resources/Packages/Part1Package.asset.json");
        ASSERT_TRUE(part1.contains("_prefName"));
        const std::string prefix = part1["_prefName"].get<std::string>();
        const int total = part1["_totalChaptersCount"].get<int>();
        ASSERT_TRUE(stage::Settings::LoadFile(std::string(HOG_SOURCE_DIR) + "/" + stage::Settings::DEFAULT_FILE));
        std::filesystem::create_directories(folder / "data");
        {
            stage::PreferenceStore store((folder / "data" / hog::GamePreferences::FILE_NAME).string());
            // The reached chapter is the total itself, one past the last index. With a total of 3
            // the save holds reached chapter 3, progress 2 for chapter 0 and progress 8 for
            // chapters 1 and 2.
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::Package(prefix, hog::PrefKeys::REACHED_CHAPTER.name), total));
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(prefix, 0), 2));
            for (int chapter = 1; chapter < total; ++chapter) {
                EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(prefix, chapter), 8));
            }
        }
        // The settings are static and shared by the whole test process, so they are emptied again
        // once the store's block has closed.
        stage::Settings::LoadText("{}", "no settings");
    }

    std::vector<json> RunScript(const std::string& options, const std::string& script) {
        // The fixed seed makes repeated starts comparable. EXPECT is used because ASSERT cannot
        // stand in a function that returns a value.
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
    // The folder is appended without a separator, so the base address has to end in a slash.
    const std::string server = "--content-server " + nginx.BaseAddress() + "downloadable_files_v1/";

    // The consent gets a start of its own. The later scripts begin at the packages scene and rely
    // on the acceptance kept in the data folder.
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
    // The quit is added only to the string passed here, so script itself can be extended for the
    // third start.
    a = RunScript(server, script + Line({{"cmd", "quit"}}));
    ASSERT_EQ(a.size(), 8u) << Read("answers.txt") << Read("log.txt");
    // Answers 0 to 5 are the steps before the find. The find is answer 6 and is judged by its
    // objects below.
    for (size_t i = 0; i < 6; ++i) ASSERT_TRUE(a[i].value("ok", false)) << i << ": " << a[i].dump() << Read("log.txt");
    const json buttons = a[6].value("objects", json::array());
    ASSERT_EQ(buttons.size(), 1u) << "part two's chapter 1 alone can be played: " << a[6].dump();
    const json point = buttons[0].at("screen");

    // The point was measured in the previous start. It holds here because the same seed and the
    // same commands lead up to the tap. The long timeouts leave room for the download.
    script += Line({{"cmd", "tap"}, {"screen", point}}) +
              Line({{"cmd", "until"}, {"scene", "GamePlay"}, {"timeout", 600}}) +
              Line({{"cmd", "until"}, {"path", LOADING}, {"active", false}, {"timeout", 600}}) +
              Line({{"cmd", "until"}, {"path", WORDS_PANEL}, {"active", true}, {"timeout", 60}});
    for (int slot = 0; slot < SLOTS; ++slot) {
        script += Line({{"cmd", "text"}, {"path", std::string(WORDS_PANEL) + "/Slot " + std::to_string(slot) + "/Word"}});
    }
    script += Line({{"cmd", "get"}, {"path", "LevelLoaderManager"}, {"component", "LevelLoaderManager"}, {"field", "ChapterNumber"}}) +
              Line({{"cmd", "wait"}, {"seconds", 1}}) + Line({{"cmd", "screenshot"}, {"file", shot}}) + Line({{"cmd", "quit"}});
    a = RunScript(server, script);
    // Seven commands are repeated from the second start, so the new answers begin at index 7: the
    // tap and three waits at 7 to 10, the slots at 11 to 14, the chapter number at 15, then wait,
    // screenshot and quit, 19 in all.
    const size_t first = 7;
    ASSERT_EQ(a.size(), first + 4 + SLOTS + 4) << Read("answers.txt") << Read("log.txt");
    for (size_t i = first; i < a.size() - 1; ++i) ASSERT_TRUE(a[i].value("ok", false)) << i << ": " << a[i].dump() << Read("log.txt");

    const std::vector<std::string> words = WordsOf("part_2_chapter_1", 1);
    // A template that could not be read would give an empty list, and this stops the test before
    // the slots are compared with it.
    ASSERT_GE(words.size(), 20u);
    for (int slot = 0; slot < SLOTS; ++slot) {
        std::string shown = a[first + 4 + size_t(slot)].value("text", "");
        // A word may carry a sprite tag after its text: "Anchor <sprite=3>" is cut to "Anchor"
        // before the comparison.
        if (const auto tag = shown.find(" <sprite="); tag != std::string::npos) shown.resize(tag);
        EXPECT_NE(std::find(words.begin(), words.end(), stage::CaseMapping::ToLower(shown)), words.end())
            << "slot " << slot << " shows a word the harbour has not: " << shown;
    }
    EXPECT_EQ(a[first + 4 + SLOTS].value("value", -1), 1) << a[first + 4 + SLOTS].dump();
    const std::string access = Read("nginx/access.log");
    // The request in nginx's log shows that the chapter was asked for over HTTP. The blank after
    // the name keeps a longer one, such as part_2_chapter_10, from matching.
    EXPECT_NE(access.find("GET /downloadable_files_v1/part_2_chapter_1 "), std::string::npos) << access;
}
