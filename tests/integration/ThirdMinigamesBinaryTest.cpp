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
constexpr const char* BINOCULARS = "Chapter_3/BinocularsMinigame";
constexpr const char* HANDCUFFS = "Chapter_3/HandcuffsMinigame";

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
    // Part two's list from the menu page, and its reached chapter's play button (found on a first
    // run): the play button, and the episode's first seconds.
    static std::string OpenPartTwo() {
        return Line({{"cmd", "until"}, {"path", ACCEPT}, {"active", true}, {"timeout", 5}}) + Line({{"cmd", "tap"}, {"path", ACCEPT}}) +
               Line({{"cmd", "until"}, {"scene", "PackagesScene"}, {"timeout", 30}}) + Line({{"cmd", "wait"}, {"seconds", 2}}) +
               Line({{"cmd", "tap"}, {"path", "PackagesCanvas/MainMenuPage/Part two"}}) +
               Line({{"cmd", "until"}, {"path", "PackagesCanvas/Part2Chapters"}, {"active", true}, {"timeout", 10}}) +
               Line({{"cmd", "wait"}, {"seconds", 2}});
    }
    static constexpr size_t PART_TWO_ANSWERS = 7;
    json PartTwoPlayButton() {
        const auto a = Play(OpenPartTwo() + Line({{"cmd", "find"}, {"name", "PlayButton"}, {"all", true}}) + Line({{"cmd", "quit"}}));
        if (a.size() < PART_TWO_ANSWERS + 1) return {};
        for (const auto& o : a[PART_TWO_ANSWERS].value("objects", json::array())) {
            if (!o.value("active", false)) continue;
            const json at = o.at("screen");
            if (at[0].get<double>() > 20 && at[0].get<double>() < 1260) return at;
        }
        return {};
    }
    static std::string EnterPartTwoEpisode(const json& play) {
        return OpenPartTwo() + Line({{"cmd", "tap"}, {"screen", play}}) + Line({{"cmd", "until"}, {"scene", "GamePlay"}, {"timeout", 30}}) +
               Line({{"cmd", "wait"}, {"seconds", 4}});
    }
    static constexpr size_t PART_TWO_EPISODE_ANSWERS = PART_TWO_ANSWERS + 3;
    // Part two's chapter 3 at this episode, Marr let go at the end of chapter 2.
    void StorePartTwo(int episode) {
        Store("Part2Package", "PART_2", "part_2_chapter_3", 3, episode);
        ASSERT_TRUE(stage::Settings::LoadFile(std::string(HOG_SOURCE_DIR) + "/" + stage::Settings::DEFAULT_FILE));
        {
            stage::PreferenceStore store((folder / "data" / hog::GamePreferences::FILE_NAME).string());
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::Choice("choice_Jacob_catch"), 1));
            const json part2 = ReadJson("assets/resources/Packages/Part2Package.asset.json");
            const std::string pref = part2["_prefName"].get<std::string>();
            for (int c = 1; c < 3; ++c) EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(pref, c), 8));
        }
        stage::Settings::LoadText("{}", "no settings");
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

TEST_F(ThirdMinigamesBinary, PartTwoChapterThreeEpisodeZeroIsWonByTurningBothEyepiecesBackToZero) {
    StorePartTwo(0);
    const json play = PartTwoPlayButton();
    ASSERT_TRUE(play.is_array()) << Read("answers.txt") << Read("log.txt");
    StorePartTwo(0);
    const std::string enter = EnterPartTwoEpisode(play);
    const json objects = EpisodeObjects(enter, PART_TWO_EPISODE_ANSWERS);
    ASSERT_GE(objects.size(), 6u) << Read("answers.txt") << Read("log.txt");
    EXPECT_NE(objects[objects.size() - 2].get<std::string>().find("binoculars"), std::string::npos) << objects.dump();

    const std::string shots = Shots();
    auto tap = [](const char* selector) {
        return Line({{"cmd", "tap"}, {"path", std::string(BINOCULARS) + "/" + selector}}) + Line({{"cmd", "wait"}, {"seconds", 0.4}});
    };
    const std::string controller = "BinocularsController";
    StorePartTwo(0);
    // The episode's first conversation (the news of Marr) and the binoculars' own.
    const std::string script = enter + TapThroughConversation(3) + FindAllButThePrize(objects) + TapThroughConversation(2) +
                               Line({{"cmd", "until"}, {"path", BINOCULARS}, {"active", true}, {"timeout", 4}}) +
                               Line({{"cmd", "wait"}, {"seconds", 1}}) +
                               Line({{"cmd", "screenshot"}, {"file", shots + "/binary_binoculars_start.png"}}) + tap("RightSelector") +
                               tap("LeftSelector") + tap("LeftSelector") + Get(BINOCULARS, controller, "_leftPosition") +
                               Get(BINOCULARS, controller, "_rightPosition") + tap("LeftSelector") +
                               Line({{"cmd", "screenshot"}, {"file", shots + "/binary_binoculars_solved.png"}}) +
                               Line({{"cmd", "until"}, {"path", VICTORY}, {"active", true}, {"timeout", 15}}) +
                               Get("Episode", "GameController", "completed") + Line({{"cmd", "quit"}});
    const auto a = Play(script);
    ASSERT_GE(a.size(), 7u) << Read("log.txt");
    EXPECT_EQ(a[a.size() - 8].value("value", 0), 5) << Read("answers.txt");
    EXPECT_EQ(a[a.size() - 7].value("value", 0), 1) << Read("answers.txt");
    EXPECT_TRUE(a[a.size() - 3].value("ok", false)) << "the victory: " << a[a.size() - 3].dump() << Read("log.txt");
    EXPECT_TRUE(a[a.size() - 2].value("value", false));
}

TEST_F(ThirdMinigamesBinary, PartTwoChapterThreeEpisodeOneIsWonByOilingTheRustyClampsAndTurningEveryBoltOut) {
    StorePartTwo(1);
    const json play = PartTwoPlayButton();
    ASSERT_TRUE(play.is_array()) << Read("answers.txt") << Read("log.txt");
    StorePartTwo(1);
    const std::string enter = EnterPartTwoEpisode(play);
    const json objects = EpisodeObjects(enter, PART_TWO_EPISODE_ANSWERS);
    ASSERT_GE(objects.size(), 6u) << Read("answers.txt") << Read("log.txt");
    EXPECT_NE(objects[objects.size() - 2].get<std::string>().find("iron_bracket"), std::string::npos) << objects.dump();

    // Where the wrench, its jaw, the can, its spout, the bolts and the clamps lie on the screen.
    const std::string h = HANDCUFFS;
    std::vector<std::string> parts = {h + "/Wrench", h + "/Wrench/Jaw", h + "/OilCan", h + "/OilCan/Spout", h + "/Clamps/Clamp_2",
                                      h + "/Clamps/Clamp_4"};
    for (int b = 1; b <= 8; ++b) parts.push_back(h + "/Bolts/Bolt_" + std::to_string(b));
    const std::string open = enter + TapThroughConversation(3) + FindAllButThePrize(objects) + TapThroughConversation(2) +
                             Line({{"cmd", "until"}, {"path", h}, {"active", true}, {"timeout", 4}}) + Line({{"cmd", "wait"}, {"seconds", 1}});
    std::string finds;
    for (const std::string& p : parts) finds += Find(p);
    StorePartTwo(1);
    const auto where = Play(open + finds + Line({{"cmd", "quit"}}));
    ASSERT_GE(where.size(), parts.size() + 1) << Read("answers.txt") << Read("log.txt");
    std::vector<json> at;
    for (size_t i = 0; i < parts.size(); ++i) at.push_back(ScreenOf(where[where.size() - 1 - parts.size() + i]));
    // A drag of the tool by the offset that brings its tip onto the target.
    auto drag = [&](size_t tool, size_t tip, size_t target, double wait) {
        const json from = at[tool];
        const json to = json::array({from[0].get<double>() + at[target][0].get<double>() - at[tip][0].get<double>(),
                                     from[1].get<double>() + at[target][1].get<double>() - at[tip][1].get<double>()});
        return Line({{"cmd", "drag"}, {"from", {{"screen", from}}}, {"to", {{"screen", to}}}, {"seconds", 0.5}}) +
               Line({{"cmd", "wait"}, {"seconds", wait}});
    };
    std::string moves = drag(2, 3, 4, 1.2) + drag(2, 3, 5, 1.2);
    for (size_t b = 0; b < 8; ++b) moves += drag(0, 1, 6 + b, 1.3);
    const std::string shots = Shots();
    StorePartTwo(1);
    const auto a = Play(open + Line({{"cmd", "screenshot"}, {"file", shots + "/binary_handcuffs_start.png"}}) + moves +
                        Get(h, "BoltsCounter", "_boltsOut") +
                        Line({{"cmd", "screenshot"}, {"file", shots + "/binary_handcuffs_freed.png"}}) +
                        Line({{"cmd", "until"}, {"path", VICTORY}, {"active", true}, {"timeout", 15}}) +
                        Get("Episode", "GameController", "completed") + Line({{"cmd", "quit"}}));
    ASSERT_GE(a.size(), 5u) << Read("log.txt");
    EXPECT_EQ(a[a.size() - 5].value("value", 0), 8) << "every bolt turned out: " << Read("answers.txt");
    EXPECT_TRUE(a[a.size() - 3].value("ok", false)) << "the victory: " << a[a.size() - 3].dump() << Read("log.txt");
    EXPECT_TRUE(a[a.size() - 2].value("value", false));
}

}  // namespace
