#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "tests/integration/EpisodeRun.h"

using nlohmann::json;

namespace {

constexpr const char* VICTORY = "DialogsCanvas/EpisodeCompletedDialog";
constexpr const char* BOILER = "Chapter_1/BoilerRocksMinigame";

json ReadJson(const std::string& path) {
    std::ifstream in(std::string(HOG_SOURCE_DIR) + "/" + path);
    return json::parse(in, nullptr, false);
}

// The third set of minigames through the real program, headless and seeded: a player who has
// finished part one finds the chapter's packed file in the download cache, opens the episode from
// the packages screen, taps the words until the minigame opens and plays it with the gestures of a
// finger.
class ThirdMinigamesBinary : public hog::testing::EpisodeRun {
protected:
    // Part one finished; this package's chapter reached at this episode; its file in the cache.
    void Store(const std::string& packageAsset, const std::string& folderName, const std::string& server, int chapter, int episode) {
        std::filesystem::remove_all(folder / "data");
        const json part1 = ReadJson("assets/resources/Packages/Part1Package.asset.json");
        const json package = ReadJson("assets/resources/Packages/" + packageAsset + ".asset.json");
        ASSERT_TRUE(part1.contains("_prefName") && package.contains("_prefName"));
        ASSERT_TRUE(stage::Settings::LoadFile(std::string(HOG_SOURCE_DIR) + "/" + stage::Settings::DEFAULT_FILE));
        std::filesystem::create_directories(folder / "data" / folderName);
        {
            stage::PreferenceStore store((folder / "data" / hog::GamePreferences::FILE_NAME).string());
            const std::string p1 = part1["_prefName"].get<std::string>();
            const int total = part1["_totalChaptersCount"].get<int>();
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::Package(p1, hog::PrefKeys::REACHED_CHAPTER.name), total));
            for (int c = 0; c < total; ++c) EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(p1, c), c == 0 ? 2 : 8));
            const std::string pref = package["_prefName"].get<std::string>();
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::Package(pref, hog::PrefKeys::REACHED_CHAPTER.name), chapter));
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(pref, chapter), episode));
            // The seasonal event was started before: its card offers play.
            if (folderName == "CHRISTMAS") {
                EXPECT_TRUE(store.SetInt(hog::PrefKeys::Global(hog::PrefKeys::CHRISTMAS_PACKAGE_IS_UNLOCKED.name), 1));
            }
        }
        stage::Settings::LoadText("{}", "no settings");
        std::filesystem::copy_file(std::filesystem::path(HOG_BINARY_DIR) / "server/downloadable_files_v1" / server,
                                   folder / "data" / folderName / ("Chapter_" + std::to_string(chapter) + ".prefab"),
                                   std::filesystem::copy_options::overwrite_existing);
        // The seasonal event runs until long after the test.
        json settings = ReadJson("assets/settings.json");
        settings["seasonalEventEndDate"] = "2099-01-15";
        std::ofstream(folder / "settings.json") << settings.dump(1);
    }
    std::vector<json> Play(const std::string& script) {
        EXPECT_EQ(Run("--seed 7 --frame-time 0.0166667 --settings settings.json --automation -", script), 0) << Read("log.txt");
        return Answers();
    }

    // The seasonal card's dialog and its play button, and the episode's first seconds: six answers.
    static std::string EnterSeasonalEpisode() {
        return Line({{"cmd", "until"}, {"path", ACCEPT}, {"active", true}, {"timeout", 5}}) + Line({{"cmd", "tap"}, {"path", ACCEPT}}) +
               Line({{"cmd", "until"}, {"path", "PackagesCanvas/ChristmasEvent/ChristmasButton"}, {"active", true}, {"timeout", 30}}) +
               Line({{"cmd", "tap"}, {"path", "PackagesCanvas/ChristmasEvent/ChristmasButton"}}) +
               Line({{"cmd", "tap"}, {"path", "PackagesCanvas/ChristmasEvent/ChristmasDialog/Card/PlayState/PlayButton"}}) +
               Line({{"cmd", "until"}, {"scene", "GamePlay"}, {"timeout", 30}}) + Line({{"cmd", "wait"}, {"seconds", 4}});
    }
    static constexpr size_t SEASONAL_ANSWERS = 7;

    json EpisodeObjects(const std::string& enter, size_t enterAnswers) {
        const auto a = Play(enter + Get("Episode", "GameController", "generatedFindableObjectsSet") + Line({{"cmd", "quit"}}));
        return a.size() > enterAnswers ? a[enterAnswers].value("value", json::array()) : json::array();
    }
    static std::string UpToTheMinigame(const std::string& enter, const json& objects, const std::string& root) {
        return enter + FindAllButThePrize(objects) + TapThroughConversation(2) +
               Line({{"cmd", "until"}, {"path", root}, {"active", true}, {"timeout", 4}}) + Line({{"cmd", "wait"}, {"seconds", 1}});
    }
    static std::string Find(const std::string& path) { return Line({{"cmd", "find"}, {"path", path}, {"all", true}}); }
    static json ScreenOf(const json& found) { return found["objects"][0].at("screen"); }
};

TEST_F(ThirdMinigamesBinary, TheSeasonalEpisodeThreeIsWonBySweepingTheCoalsOffTheBrassBadgeWithThePoker) {
    Store("ChristmasPackage", "CHRISTMAS", "christmas_chapter_1", 1, 3);
    const std::string enter = EnterSeasonalEpisode();
    const json objects = EpisodeObjects(enter, SEASONAL_ANSWERS);
    ASSERT_GE(objects.size(), 6u) << Read("answers.txt") << Read("log.txt");
    EXPECT_NE(objects[objects.size() - 2].get<std::string>().find("iron_stove"), std::string::npos) << objects.dump();

    // Where the poker's head and its rod lie on the screen once the boiler is open, and a rock to
    // measure the minigame's scale on screen by.
    Store("ChristmasPackage", "CHRISTMAS", "christmas_chapter_1", 1, 3);
    const std::string open = UpToTheMinigame(enter, objects, BOILER);
    const auto where = Play(open + Find(std::string(BOILER) + "/FirePoker/Head") + Find(std::string(BOILER) + "/FirePoker") +
                            Line({{"cmd", "quit"}}));
    ASSERT_GE(where.size(), 3u) << Read("answers.txt") << Read("log.txt");
    const json head = ScreenOf(where[where.size() - 3]);
    const json rod = ScreenOf(where[where.size() - 2]);
    // The head sits 2.9 units left of the rod's middle.
    const double unit = (rod[0].get<double>() - head[0].get<double>()) / 2.9;
    ASSERT_GT(unit, 30) << where[where.size() - 3].dump() << where[where.size() - 2].dump();
    // The automation's screen points have y growing upwards. The grip is 1.5 units right of the
    // rod's middle; a drag moves the head by the same amount as the finger.
    const double gx = rod[0].get<double>() + 1.5 * unit;
    const double gy = rod[1].get<double>();
    const double hx = head[0].get<double>();
    const double hy = head[1].get<double>();
    // Head positions in the boiler's units (its middle is the screen's 640, 360).
    auto toScreen = [&](double x, double y) { return json::array({640 + x * unit, 360 + y * unit}); };
    double atX = (hx - 640) / unit;
    double atY = (hy - 360) / unit;
    std::string sweeps;
    auto lead = [&](double x, double y) {
        const json from = toScreen(atX + (gx - hx) / unit, atY + (gy - hy) / unit);
        const json to = toScreen(x + (gx - hx) / unit, y + (gy - hy) / unit);
        const double length = std::hypot(x - atX, y - atY);
        sweeps += Line({{"cmd", "drag"}, {"from", {{"screen", from}}}, {"to", {{"screen", to}}}, {"seconds", std::max(0.3, length / 3)}});
        atX = x;
        atY = y;
    };
    // Two sweeps to the left along the rows of coals on the badge, each from over the pile.
    for (double row : {-1.2, -1.85}) {
        lead(atX, 1.6);
        lead(3.8, 1.6);
        lead(3.8, row);
        lead(-2.5, row);
        lead(-2.5, 1.6);
    }
    const std::string shots = Shots();
    Store("ChristmasPackage", "CHRISTMAS", "christmas_chapter_1", 1, 3);
    const auto a = Play(open + Line({{"cmd", "screenshot"}, {"file", shots + "/binary_boiler_rocks_start.png"}}) + sweeps +
                        Line({{"cmd", "until"}, {"path", BOILER}, {"active", false}, {"timeout", 3}}) +
                        Line({{"cmd", "screenshot"}, {"file", shots + "/binary_boiler_rocks_solved.png"}}) +
                        Line({{"cmd", "until"}, {"path", VICTORY}, {"active", true}, {"timeout", 15}}) +
                        Get("Episode", "GameController", "completed") + Line({{"cmd", "quit"}}));
    ASSERT_GE(a.size(), 5u) << Read("log.txt");
    EXPECT_TRUE(a[a.size() - 5].value("ok", false)) << "the boiler closed: " << a[a.size() - 5].dump() << Read("log.txt");
    EXPECT_TRUE(a[a.size() - 3].value("ok", false)) << "the victory: " << a[a.size() - 3].dump() << Read("log.txt");
    EXPECT_TRUE(a[a.size() - 2].value("value", false));
}

}  // namespace
