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
constexpr const char* DOWNLOAD_VIEW = "LoadingScreen/LoadingGraphic/LoadingCanvas/DownloadingPanel";
constexpr const char* LOADING = "LoadingScreen/LoadingGraphic";
constexpr const char* WARNING = "WarningDialog/WarningCanvas/Dialog";
constexpr const char* WORDS_PANEL = "EpisodeCanvas/WordsPanel";
constexpr int SLOTS = 4;

std::string Line(const json& command) { return command.dump() + "\n"; }

// The English words of the objects chapter 4's drawing holds.
std::vector<std::string> ChapterFourWords() {
    std::ifstream in(std::string(HOG_SOURCE_DIR) + "/assets/downloadable/part_1_chapter_4/Chapter_4.template.json");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::set<std::string> names;
    const std::regex reference("\"Words/([a-z_]+)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), reference); it != std::sregex_iterator(); ++it) {
        names.insert((*it)[1]);
    }
    std::vector<std::string> out;
    for (const std::string& name : names) {
        std::ifstream file(std::string(HOG_SOURCE_DIR) + "/assets/resources/Words/" + name + ".asset.json");
        const json word = json::parse(file, nullptr, false);
        if (word.contains("word_en")) out.push_back(word["word_en"].get<std::string>());
    }
    return out;
}

}  // namespace

// The real program against a real nginx serving the build's packed chapters with the shipped site
// rules: a player whose progress is at chapter 4 presses its play button, the loading screen shows
// the download, the chapter plays; the next start, with nginx stopped, plays it from the cache.
class DownloadedChapterBinary : public hog::testing::HogRun {
protected:
    void StoreProgressAtChapterFour() {
        std::ifstream packageFile(std::string(HOG_SOURCE_DIR) + "/assets/resources/Packages/Part1Package.asset.json");
        const json package = json::parse(packageFile, nullptr, false);
        ASSERT_TRUE(package.contains("_prefName"));
        const std::string prefix = package["_prefName"].get<std::string>();
        ASSERT_TRUE(stage::Settings::LoadFile(std::string(HOG_SOURCE_DIR) + "/" + stage::Settings::DEFAULT_FILE));
        std::filesystem::create_directories(folder / "data");
        {
            stage::PreferenceStore store((folder / "data" / hog::GamePreferences::FILE_NAME).string());
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::Package(prefix, hog::PrefKeys::REACHED_CHAPTER.name), 4));
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(prefix, 0), 2));
            for (int chapter = 1; chapter <= 3; ++chapter) {
                EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(prefix, chapter), 8));
            }
        }
        stage::Settings::LoadText("{}", "no settings");
    }

    // The packages screen once the loading screen has gone, its list pulled along towards
    // chapter 4's card when asked (the passed chapters' cards come first and show no play button;
    // the first start shows the list from its beginning, later ones bring the reached card in).
    static std::string OpenTheList(bool pull) {
        const json still = {{"cmd", "wait"}, {"seconds", 3}};
        return Line({{"cmd", "until"}, {"scene", "PackagesScene"}, {"timeout", 30}}) +
               Line({{"cmd", "until"}, {"path", LOADING}, {"active", false}, {"timeout", 30}}) +
               Line({{"cmd", "wait"}, {"seconds", 2}}) +
               Line(pull ? json{{"cmd", "drag"}, {"from", {{"screen", {1200, 313}}}}, {"to", {{"screen", {200, 313}}}}, {"seconds", 3}}
                         : still) +
               Line(still);
    }
    static constexpr size_t OPEN_ANSWERS = 5;

    // After the play button: the episode ready (the loading screen gone, the words on the panel),
    // then its words and the warning dialog's state.
    static std::string EpisodeReady() {
        std::string script = Line({{"cmd", "until"}, {"scene", "GamePlay"}, {"timeout", 600}}) +
                             Line({{"cmd", "until"}, {"path", LOADING}, {"active", false}, {"timeout", 600}}) +
                             Line({{"cmd", "until"}, {"path", WORDS_PANEL}, {"active", true}, {"timeout", 60}});
        for (int slot = 0; slot < SLOTS; ++slot) {
            script += Line({{"cmd", "text"}, {"path", std::string(WORDS_PANEL) + "/Slot " + std::to_string(slot) + "/Word"}});
        }
        return script + Line({{"cmd", "get"}, {"path", "LevelLoaderManager"}, {"component", "LevelLoaderManager"},
                              {"field", "ChapterNumber"}});
    }
    static constexpr size_t READY_ANSWERS = 3 + SLOTS + 1;

    static void ExpectChapterFourOnThePanel(const std::vector<json>& a, size_t first, const std::string& log) {
        ASSERT_GE(a.size(), first + READY_ANSWERS);
        for (size_t i = first; i < first + READY_ANSWERS; ++i) {
            ASSERT_TRUE(a[i].value("ok", false)) << "answer " << i << ": " << a[i].dump() << log;
        }
        const std::vector<std::string> words = ChapterFourWords();
        ASSERT_GE(words.size(), 20u);
        for (int slot = 0; slot < SLOTS; ++slot) {
            std::string shown = a[first + 3 + size_t(slot)].value("text", "");
            // A word still waiting for its tool carries the lock picture after it.
            if (const auto tag = shown.find(" <sprite="); tag != std::string::npos) shown.resize(tag);
            EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const std::string& w) {
                return stage::CaseMapping::ToLower(shown) == stage::CaseMapping::ToLower(w);
            })) << "slot " << slot << " shows a word chapter 4 has not: " << shown;
        }
        EXPECT_EQ(a[first + 3 + SLOTS].value("value", -1), 4) << a[first + 3 + SLOTS].dump();
    }

    // The script that opens the list and taps chapter 4's play button. Where the button comes to
    // lie is asked first by a start that only looks (the same gesture at the same frame time lands
    // it in the same place on the next start with the same save); empty when it is not there.
    std::string PressPlay(const std::string& server) {
        for (const bool pull : {false, true}) {
            const std::vector<json> a =
                RunScript(server, OpenTheList(pull) + Line({{"cmd", "find"}, {"name", "PlayButton"}}) + Line({{"cmd", "quit"}}));
            EXPECT_EQ(a.size(), OPEN_ANSWERS + 2) << Read("answers.txt") << Read("log.txt");
            if (a.size() != OPEN_ANSWERS + 2) return {};
            const json buttons = a[OPEN_ANSWERS].value("objects", json::array());
            EXPECT_EQ(buttons.size(), 1u) << "one chapter can be played: " << a[OPEN_ANSWERS].dump();
            if (buttons.size() != 1) return {};
            const json point = buttons[0].at("screen");
            if (point[0].get<double>() > 0 && point[0].get<double>() < 1280) {
                return OpenTheList(pull) + Line({{"cmd", "tap"}, {"screen", point}});
            }
        }
        ADD_FAILURE() << "chapter 4's play button never comes on screen";
        return {};
    }

    std::vector<json> RunScript(const std::string& options, const std::string& script) {
        EXPECT_EQ(Run("--seed 7 " + options + " --automation -", script), 0) << Read("log.txt");
        return Answers();
    }
};

TEST_F(DownloadedChapterBinary, ChapterFourDownloadsFromNginxAndPlaysThenPlaysFromTheCacheWithNginxStopped) {
    ASSERT_TRUE(std::filesystem::exists(std::string(HOG_BINARY_DIR) + "/server/downloadable_files_v1/part_1_chapter_4"))
        << "the build packs chapter 4 into build/server";
    StoreProgressAtChapterFour();
    hog::testing::NginxServer nginx(std::string(HOG_BINARY_DIR) + "/server", folder / "nginx");
    // A phone's network, not loopback's: the download lasts long enough to be watched.
    nginx.SetExtraDirectives("limit_rate 300k;");
    std::string error;
    ASSERT_TRUE(nginx.Start(&error)) << error;
    nginx.Stop();
    const std::string server = "--content-server " + nginx.BaseAddress() + "downloadable_files_v1/";

    // The consent, once; the server is down, so a background prefetch of this start cannot fill
    // the cache.
    std::vector<json> a = RunScript(server, Line({{"cmd", "until"}, {"path", ACCEPT}, {"active", true}, {"timeout", 5}}) +
                                                Line({{"cmd", "tap"}, {"path", ACCEPT}}) + Line({{"cmd", "quit"}}));
    ASSERT_EQ(a.size(), 3u) << Read("answers.txt") << Read("log.txt");
    for (const auto& entry : std::filesystem::directory_iterator(folder / "data")) {
        ASSERT_EQ(entry.path().filename().string().rfind("PART_1", 0), std::string::npos)
            << "nothing was cached without a server: " << entry.path();
    }

    // First play: the download view, then the chapter from nginx.
    ASSERT_TRUE(nginx.Start(&error)) << error;
    const std::string shot = (std::filesystem::path(HOG_BINARY_DIR) / "screenshots" / "binary_download_view.png").string();
    std::filesystem::create_directories(std::filesystem::path(shot).parent_path());
    std::string press = PressPlay(server);
    ASSERT_FALSE(press.empty());
    a = RunScript(server, press + Line({{"cmd", "until"}, {"path", DOWNLOAD_VIEW}, {"active", true}, {"timeout", 30}}) +
                              Line({{"cmd", "screenshot"}, {"file", shot}}) + EpisodeReady() + Line({{"cmd", "quit"}}));
    ASSERT_EQ(a.size(), OPEN_ANSWERS + 3 + READY_ANSWERS + 1) << Read("answers.txt") << Read("log.txt");
    ASSERT_TRUE(a[OPEN_ANSWERS + 1].value("ok", false)) << "the download view shows: " << a[OPEN_ANSWERS + 1].dump()
                                                       << Read("log.txt");
    ExpectChapterFourOnThePanel(a, OPEN_ANSWERS + 3, Read("log.txt"));
    const std::string access = Read("nginx/access.log");
    EXPECT_NE(access.find("GET /downloadable_files_v1/part_1_chapter_4 "), std::string::npos) << access;
    bool cached = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "data" / "PART_1")) {
        cached = cached || entry.path().filename().string().rfind("Chapter_4", 0) == 0;
    }
    EXPECT_TRUE(cached) << "chapter 4 is kept in the cache";

    // A second start with nginx stopped: the same press plays chapter 4 from the cache, with no
    // warning and no download view.
    nginx.Stop();
    press = PressPlay(server);
    ASSERT_FALSE(press.empty());
    a = RunScript(server, press + EpisodeReady() +
                              Line({{"cmd", "find"}, {"path", DOWNLOAD_VIEW}, {"all", true}}) +
                              Line({{"cmd", "find"}, {"path", WARNING}, {"all", true}}) + Line({{"cmd", "quit"}}));
    ASSERT_EQ(a.size(), OPEN_ANSWERS + 1 + READY_ANSWERS + 3) << Read("answers.txt") << Read("log.txt");
    ExpectChapterFourOnThePanel(a, OPEN_ANSWERS + 1, Read("log.txt"));
    EXPECT_EQ(a[OPEN_ANSWERS + 1 + READY_ANSWERS].at("objects").at(0).value("active", true), false);
    EXPECT_EQ(a[OPEN_ANSWERS + 2 + READY_ANSWERS].at("objects").at(0).value("active", true), false)
        << a[OPEN_ANSWERS + 2 + READY_ANSWERS].dump();
    EXPECT_EQ(Read("log.txt").find("failed ("), std::string::npos) << Read("log.txt");
}
