#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/integration/EpisodeRun.h"

using nlohmann::json;

namespace {

constexpr const char* BPM = "Chapter_1/BloodPressureMinigame";
constexpr const char* RAG = "Chapter_2/WipingRagMinigame";
constexpr const char* VICTORY = "DialogsCanvas/EpisodeCompletedDialog";

json ReadJson(const std::string& path) {
    std::ifstream in(std::string(HOG_SOURCE_DIR) + "/" + path);
    return json::parse(in, nullptr, false);
}

json Sum(const json& a, const json& b, double sign = 1) {
    return json::array({a[0].get<double>() + sign * b[0].get<double>(), a[1].get<double>() + sign * b[1].get<double>()});
}

// The cases' minigames through the real program, headless and seeded: the case files lie in the
// data folder's cache as a finished download leaves them; a player who has finished part one and
// reached the episode opens the case from the menu page's cases list, taps the words, and then
// plays the minigame with a finger's gestures.
class CaseMinigamesBinary : public hog::testing::EpisodeRun {
protected:
    // A save of a player past part one who has reached this episode of the case (the cases
    // before it finished), with both cases in the download cache.
    void Store(int number, int episode) {
        std::filesystem::remove_all(folder / "data");
        const json part1 = ReadJson("assets/resources/Packages/Part1Package.asset.json");
        const json cases = ReadJson("assets/resources/Packages/CasesPackage.asset.json");
        ASSERT_TRUE(part1.contains("_prefName") && cases.contains("_prefName"));
        const std::string p1 = part1["_prefName"].get<std::string>();
        const std::string pc = cases["_prefName"].get<std::string>();
        const int total = part1["_totalChaptersCount"].get<int>();
        ASSERT_TRUE(stage::Settings::LoadFile(std::string(HOG_SOURCE_DIR) + "/" + stage::Settings::DEFAULT_FILE));
        std::filesystem::create_directories(folder / "data" / "CASES");
        {
            stage::PreferenceStore store((folder / "data" / hog::GamePreferences::FILE_NAME).string());
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::Package(p1, hog::PrefKeys::REACHED_CHAPTER.name), total));
            for (int c = 0; c < total; ++c) EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(p1, c), 8));
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::Package(pc, hog::PrefKeys::REACHED_CHAPTER.name), number));
            for (int c = 1; c < number; ++c) EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(pc, c), 5));
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(pc, number), episode));
        }
        stage::Settings::LoadText("{}", "no settings");
        for (int c = 1; c <= 2; ++c) {
            const std::string n = std::to_string(c);
            std::filesystem::copy_file(std::filesystem::path(HOG_BINARY_DIR) / "server/downloadable_files_v1" / ("cases_chapter_" + n),
                                       folder / "data" / "CASES" / ("Chapter_" + n + ".prefab"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    // The consent and the menu page's cases list: six answers.
    static std::string OpenCases() {
        return Line({{"cmd", "until"}, {"path", ACCEPT}, {"active", true}, {"timeout", 5}}) + Line({{"cmd", "tap"}, {"path", ACCEPT}}) +
               Line({{"cmd", "until"}, {"scene", "PackagesScene"}, {"timeout", 15}}) + Line({{"cmd", "wait"}, {"seconds", 2}}) +
               Line({{"cmd", "tap"}, {"path", "PackagesCanvas/MainMenuPage/Cases"}}) + Line({{"cmd", "wait"}, {"seconds", 1.5}});
    }
    static constexpr size_t OPEN_CASES_ANSWERS = 6;

    // Where the case's play button lies on screen: the cards share their path, and every case
    // before this one is finished (its card shows no play button), so the case's is the one shown.
    json CasePlayButton(int number, int episode) {
        Store(number, episode);
        const auto a = RunScript(OpenCases() + Line({{"cmd", "find"}, {"name", "PlayButton"}, {"all", true}}) + Line({{"cmd", "quit"}}));
        json play;
        if (a.size() < OPEN_CASES_ANSWERS + 1) return play;
        for (const auto& o : a[OPEN_CASES_ANSWERS].value("objects", json::array())) {
            if (o.value("active", false) && o.value("path", "").find("CasesChapters") != std::string::npos) play = o.at("screen");
        }
        return play;
    }
    // The cases list, the card's play button and the episode's first seconds: nine answers.
    static std::string EnterCase(const json& play) {
        return OpenCases() + Line({{"cmd", "tap"}, {"screen", play}}) + Line({{"cmd", "until"}, {"scene", "GamePlay"}, {"timeout", 15}}) +
               Line({{"cmd", "wait"}, {"seconds", 4}});
    }
    static constexpr size_t ENTER_CASE_ANSWERS = 9;

    // The episode's words in the order they are asked, and the world places of the named objects.
    json Survey(const json& play, int number, int episode, const std::vector<std::string>& paths) {
        Store(number, episode);
        std::string script = EnterCase(play) + Get("Episode", "GameController", "generatedFindableObjectsSet");
        for (const auto& p : paths) script += Line({{"cmd", "find"}, {"path", p}, {"all", true}});
        const auto a = RunScript(script + Line({{"cmd", "quit"}}));
        json out = {{"objects", json::array()}, {"at", json::object()}};
        if (a.size() < ENTER_CASE_ANSWERS + 1 + paths.size()) return out;
        out["objects"] = a[ENTER_CASE_ANSWERS].value("value", json::array());
        for (size_t i = 0; i < paths.size(); ++i) {
            const json found = a[ENTER_CASE_ANSWERS + 1 + i].value("objects", json::array());
            if (!found.empty()) out["at"][paths[i]] = json::array({found[0].at("world")[0], found[0].at("world")[1]});
        }
        return out;
    }
    static std::string UpToTheMinigame(const json& play, const json& objects, const std::string& root) {
        return EnterCase(play) + FindAllButThePrize(objects) +
               Line({{"cmd", "until"}, {"path", root}, {"active", true}, {"timeout", 4}}) + Line({{"cmd", "wait"}, {"seconds", 1}});
    }
};

// Nine steady squeezes of the bulb, each held a second, bring the needle to the top; the
// measurement then runs by itself until the paper list opens.
std::string Measure() {
    std::string script;
    for (int i = 0; i < 9; ++i) {
        script += hog::testing::EpisodeRun::Command({{"cmd", "tap"}, {"path", std::string(BPM) + "/Meter"}, {"seconds", 1.0}}) +
                  hog::testing::EpisodeRun::Command({{"cmd", "wait"}, {"seconds", 0.05}});
    }
    return script + hog::testing::EpisodeRun::Command({{"cmd", "until"}, {"path", std::string(BPM) + "/PaperList"}, {"active", true}, {"timeout", 30}}) +
           hog::testing::EpisodeRun::Command({{"cmd", "wait"}, {"seconds", 1}});
}

std::string Reading(int top, int bottom) {
    const std::string list = std::string(BPM) + "/PaperList/";
    return hog::testing::EpisodeRun::Command({{"cmd", "tap"}, {"path", list + "Slot_" + std::to_string(top)}}) +
           hog::testing::EpisodeRun::Command({{"cmd", "tap"}, {"path", list + "Slot_" + std::to_string(bottom)}}) +
           hog::testing::EpisodeRun::Command({{"cmd", "tap"}, {"path", list + "DoneButton"}}) +
           hog::testing::EpisodeRun::Command({{"cmd", "wait"}, {"seconds", 1}});
}

TEST_F(CaseMinigamesBinary, CaseOneEpisodeThreeIsWonByMeasuringOttosPressureAndTicking160Over100) {
    const json play = CasePlayButton(1, 3);
    ASSERT_TRUE(play.is_array()) << Read("answers.txt") << Read("log.txt");
    const json objects = Survey(play, 1, 3, {})["objects"];
    ASSERT_GE(objects.size(), 6u) << Read("answers.txt") << Read("log.txt");
    EXPECT_NE(objects[objects.size() - 2].get<std::string>().find("pressure_meter"), std::string::npos) << objects.dump();

    const std::string shots = Shots();
    Store(1, 3);
    // Otto's start conversation, the closed meter, a measurement and a wrong pair: the meter
    // opens again; a second measurement and the right pair win.
    const std::string script =
        UpToTheMinigame(play, objects, BPM) + TapThroughConversation(3) +
        Line({{"cmd", "screenshot"}, {"file", shots + "/binary_bpm_start.png"}}) +
        Line({{"cmd", "tap"}, {"path", std::string(BPM) + "/ClosedMeter"}}) + Line({{"cmd", "wait"}, {"seconds", 1}}) + Measure() +
        Line({{"cmd", "screenshot"}, {"file", shots + "/binary_bpm_list.png"}}) + Reading(170, 100) +
        Line({{"cmd", "until"}, {"path", std::string(BPM) + "/Meter"}, {"active", true}, {"timeout", 3}}) + Measure() +
        Reading(160, 100) + Line({{"cmd", "until"}, {"path", BPM}, {"active", false}, {"timeout", 4}}) +
        Line({{"cmd", "screenshot"}, {"file", shots + "/binary_bpm_solved.png"}}) +
        Line({{"cmd", "until"}, {"path", VICTORY}, {"active", true}, {"timeout", 20}}) + Get("Episode", "GameController", "completed") +
        Line({{"cmd", "quit"}});
    const auto a = RunScript(script);
    ASSERT_GE(a.size(), 8u) << Read("log.txt");
    for (size_t i = 0; i + 1 < a.size(); ++i) EXPECT_TRUE(a[i].value("ok", false)) << i << ": " << a[i].dump();
    EXPECT_EQ(a[a.size() - 3].value("ok", false), true) << "the victory: " << a[a.size() - 3].dump() << Read("log.txt");
    EXPECT_TRUE(a[a.size() - 2].value("value", false));
}

TEST_F(CaseMinigamesBinary, CaseTwoEpisodeTwoIsWonByWipingTheLastPatchOffTheWallet) {
    const std::string rag = std::string(RAG) + "/Rag";
    const std::string head = rag + "/Head";
    const std::string last = std::string(RAG) + "/Dirt/Dirt_4";
    const json play = CasePlayButton(2, 2);
    ASSERT_TRUE(play.is_array()) << Read("answers.txt") << Read("log.txt");
    const json survey = Survey(play, 2, 2, {rag, head, last});
    const json objects = survey["objects"];
    ASSERT_GE(objects.size(), 6u) << Read("answers.txt") << Read("log.txt");
    EXPECT_NE(objects[objects.size() - 2].get<std::string>().find("muddy_wallet"), std::string::npos) << objects.dump();
    ASSERT_EQ(survey["at"].size(), 3u) << survey.dump();
    const json ragAt = survey["at"][rag];
    // The finger moves the rag by its own movement: it puts the head on the last patch, lets go,
    // and rubs there for longer than the patch needs.
    const json onPatch = Sum(ragAt, Sum(survey["at"][last], survey["at"][head], -1));
    const json rubbed = Sum(onPatch, json::array({0.15, 0.05}));

    const std::string shots = Shots();
    Store(2, 2);
    const std::string script =
        UpToTheMinigame(play, objects, RAG) + Line({{"cmd", "screenshot"}, {"file", shots + "/binary_rag_start.png"}}) +
        Line({{"cmd", "drag"}, {"from", {{"world", ragAt}}}, {"to", {{"world", onPatch}}}, {"seconds", 0.4}}) +
        Line({{"cmd", "drag"}, {"from", {{"world", onPatch}}}, {"to", {{"world", rubbed}}}, {"seconds", 2.4}}) +
        Get(rag, "Rag", "_canTouch") + Line({{"cmd", "screenshot"}, {"file", shots + "/binary_rag_wiped.png"}}) +
        Line({{"cmd", "until"}, {"path", RAG}, {"active", false}, {"timeout", 4}}) +
        Line({{"cmd", "until"}, {"path", VICTORY}, {"active", true}, {"timeout", 20}}) + Get("Episode", "GameController", "completed") +
        Line({{"cmd", "quit"}});
    const auto a = RunScript(script);
    ASSERT_GE(a.size(), 6u) << Read("log.txt");
    EXPECT_EQ(a[a.size() - 3].value("ok", false), true) << "the victory: " << a[a.size() - 3].dump() << Read("log.txt");
    EXPECT_TRUE(a[a.size() - 2].value("value", false));
    EXPECT_EQ(a[a.size() - 6].value("value", json()), json(false)) << "the rag slides away: " << Read("answers.txt");
}

}  // namespace
