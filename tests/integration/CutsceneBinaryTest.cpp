/*
 * Plays episodes of the real program by script and checks their cutscenes. A test writes progress
 * into the data folder, spends one or more runs learning where the play button is and, if there is
 * a search, which objects it asks for, then writes the same progress again and plays the full
 * script. A fixed seed and frame time let what was learned hold in that last run. FindAnswers
 * counts the answers of FindEverything and PressAnswers those of PressThrough; the checks find
 * their indexes by adding these up, so a script piece and its count have to change together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "tests/integration/HogRun.h"
#include "tests/integration/NginxServer.h"

using nlohmann::json;

namespace {

constexpr const char* ACCEPT = "ConsentDialog/Panel/ConsentAccept";
// Scripts wait for this to turn inactive after a scene change, because the new scene is already
// the current one while the loading graphic may still be up.
constexpr const char* LOADING = "LoadingScreen/LoadingGraphic";
// Inactive while an opening cutscene holds the player back; the tests take its turning active as
// the start of play.
constexpr const char* WORDS_PANEL = "EpisodeCanvas/WordsPanel";
constexpr const char* PANEL = "ConversationPanel";
constexpr const char* CLUE_DIALOG = "DialogsCanvas/ClueFoundedDialog";
constexpr const char* VICTORY = "DialogsCanvas/EpisodeCompletedDialog";

// dump() without an indent gives a single line and escapes a newline inside a string, so each
// command ends in exactly one real newline. CommandCount relies on that.
std::string Line(const json& command) { return command.dump() + "\n"; }

// Gives one answer, with the field's content under "value".
std::string Get(const std::string& path, const std::string& component, const std::string& field) {
    return Line({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}});
}

}  // namespace

// The real program, headless, with stored progress in part one's downloaded chapters (served by
// nginx with the shipped site rules): the scripted scenes play at their moments, with their
// conversations pressed through, and the end of part one returns to the packages screen.
class CutsceneBinary : public hog::testing::HogRun {
protected:
    // The base class goes first because the server's folder lies inside its folder. A failed
    // assertion in SetUp keeps the test body from running, so no test plays without a server. The
    // address is read only after Start has succeeded, and it has to end in a slash, as the folder
    // name is joined straight on to it.
    void SetUp() override {
        HogRun::SetUp();
        shots = (std::filesystem::path(HOG_BINARY_DIR) / "screenshots").string();
        std::filesystem::create_directories(shots);
        nginx = std::make_unique<hog::testing::NginxServer>(std::string(HOG_BINARY_DIR) + "/server", folder / "nginx");
        std::string error;
        ASSERT_TRUE(nginx->Start(&error)) << error;
        server = "--content-server " + nginx->BaseAddress() + "downloadable_files_v1/";
    }
    // The server is stopped before the base class tears down, since it was given a place inside
    // the base's folder.
    void TearDown() override {
        nginx.reset();
        HogRun::TearDown();
    }

    // A returning player who has reached this episode of part one (the chapters before it done).
    void StoreReachedEpisode(int chapter, int episode) {
        // Wipes what earlier runs stored, so two calls with the same numbers give the same start.
        // The stored consent goes too, which is why the script into an episode begins with the
        // dialog. For (6, 4) the reached chapter becomes 6, chapters 0 to 5 get 8 and chapter 6
        // gets 4.
        std::filesystem::remove_all(folder / "data");
        std::ifstream packageFile(std::string(HOG_SOURCE_DIR) + "/assets/resources/Packages/Part1Package.asset.json");
        const json package = json::parse(packageFile, nullptr, false);
        ASSERT_TRUE(package.contains("_prefName"));
        const std::string pref = package["_prefName"].get<std::string>();
        ASSERT_TRUE(stage::Settings::LoadFile(std::string(HOG_SOURCE_DIR) + "/" + stage::Settings::DEFAULT_FILE));
        std::filesystem::create_directories(folder / "data");
        {
            // Closed by the end of the block, while the shipped settings are still loaded and
            // before the game opens the file.
            stage::PreferenceStore store((folder / "data" / hog::GamePreferences::FILE_NAME).string());
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::Package(pref, hog::PrefKeys::REACHED_CHAPTER.name), chapter));
            for (int c = 0; c < chapter; ++c) EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(pref, c), 8));
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(pref, chapter), episode));
        }
        stage::Settings::LoadText("{}", "no settings");
    }

    // A player who has finished part one and reached this episode of part two.
    void StoreReachedPartTwoEpisode(int chapter, int episode) {
        // Also wipes the data folder, so it has to come before the writes below. It gives part
        // one's chapters 0 to 6 the value of a done chapter; the reached chapter 7 it stores is
        // overwritten further down with the package's own chapter count.
        StoreReachedEpisode(7, 0);
        const json part1 = ReadPackage("Part1Package");
        const json part2 = ReadPackage("Part2Package");
        // Loaded a second time because StoreReachedEpisode ends by replacing the settings with an
        // empty set.
        ASSERT_TRUE(stage::Settings::LoadFile(std::string(HOG_SOURCE_DIR) + "/" + stage::Settings::DEFAULT_FILE));
        {
            stage::PreferenceStore store((folder / "data" / hog::GamePreferences::FILE_NAME).string());
            const std::string one = part1["_prefName"].get<std::string>();
            const std::string two = part2["_prefName"].get<std::string>();
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::Package(one, hog::PrefKeys::REACHED_CHAPTER.name),
                                     part1["_totalChaptersCount"].get<int>()));
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::Package(two, hog::PrefKeys::REACHED_CHAPTER.name), chapter));
            // Starts at 1 where part one's loop starts at 0. For (3, 4) chapters 1 and 2 get 8 and
            // chapter 3 gets 4.
            for (int c = 1; c < chapter; ++c) EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(two, c), 8));
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(two, chapter), episode));
        }
        stage::Settings::LoadText("{}", "no settings");
        // EnterReachedEpisode adds these four commands to its opening, so this method has to be
        // called before it. In the part one tests menu stays empty and the opening goes straight
        // to the list.
        menu = Line({{"cmd", "until"}, {"path", "PackagesCanvas/MainMenuPage/Part two"}, {"active", true}, {"timeout", 10}}) +
               Line({{"cmd", "tap"}, {"path", "PackagesCanvas/MainMenuPage/Part two"}}) +
               Line({{"cmd", "until"}, {"path", "PackagesCanvas/Part2Chapters"}, {"active", true}, {"timeout", 10}}) +
               Line({{"cmd", "wait"}, {"seconds", 2}});
    }
    // A file that cannot be read or parsed comes back as a discarded value, not as an exception.
    static json ReadPackage(const std::string& name) {
        std::ifstream in(std::string(HOG_SOURCE_DIR) + "/assets/resources/Packages/" + name + ".asset.json");
        return json::parse(in, nullptr, false);
    }

    // The seed and a frame time of about a sixtieth of a second are the same in each run; without
    // them a tap point or an object list learned in one run would not fit the next. It returns a
    // value, so it can only use EXPECT: the answers come back even after a bad exit code, and
    // callers check their number before indexing.
    std::vector<json> RunScript(const std::string& script) {
        EXPECT_EQ(Run("--seed 7 --frame-time 0.0166667 " + server + " --automation -", script), 0) << Read("log.txt");
        return Answers();
    }

    // The consent, the packages screen, and the list pulled along until the reached chapter's
    // play button is on the screen; the script that gets there and taps it into the episode.
    std::string EnterReachedEpisode() {
        const std::string open = Line({{"cmd", "until"}, {"path", ACCEPT}, {"active", true}, {"timeout", 5}}) +
                                 Line({{"cmd", "tap"}, {"path", ACCEPT}}) +
                                 Line({{"cmd", "until"}, {"scene", "PackagesScene"}, {"timeout", 15}}) +
                                 Line({{"cmd", "until"}, {"path", LOADING}, {"active", false}, {"timeout", 30}}) +
                                 Line({{"cmd", "wait"}, {"seconds", 2}}) + menu;
        // Grows by a drag and a wait after each attempt that finds no button. Every attempt is a
        // new run that replays all swipes so far, so the list is looked at after none, one, two
        // and three of them.
        std::string pulls;
        for (int attempt = 0; attempt < 4; ++attempt) {
            const std::vector<json> a =
                RunScript(open + pulls + Line({{"cmd", "find"}, {"name", "PlayButton"}, {"all", true}}) + Line({{"cmd", "quit"}}));
            // The index of the find's answer: the opening, then two answers for each earlier
            // swipe. In part one the opening has 5 commands, so on the third attempt the find is
            // answer 5 + 2 * 2 = 9, the quit is 10, and 11 answers are expected.
            const size_t found = CommandCount(open) + size_t(attempt) * 2;
            // Only the number of answers is checked, not their ok. The data folder is not wiped
            // between attempts, so from the second run on the consent is already given and the
            // dialog's wait and tap need not succeed.
            if (a.size() != found + 2) {
                ADD_FAILURE() << Read("answers.txt") << Read("log.txt");
                return {};
            }
            for (const json& o : a[found].value("objects", json::array())) {
                // An object without a screen position yields null here, which is_array turns away
                // before point[0] is read.
                const json point = o.value("screen", json());
                // The button must be active with its x between 40 and 1240, so one cut off at the
                // side, or still beyond it, is left for after the next swipe. The first that fits
                // is taken.
                if (o.value("active", false) && point.is_array() && point[0].get<double>() > 40 &&
                    point[0].get<double>() < 1240) {
                    // The find and the quit are left out, and the tap goes to the point just
                    // measured. That point is right only because the same opening and swipes come
                    // before it again. Four commands are added, so with no swipe the script into
                    // part one has 9 commands and the one into part two has 13.
                    return open + pulls + Line({{"cmd", "tap"}, {"screen", point}}) +
                           Line({{"cmd", "until"}, {"scene", "GamePlay"}, {"timeout", 60}}) +
                           Line({{"cmd", "until"}, {"path", LOADING}, {"active", false}, {"timeout", 120}}) +
                           Line({{"cmd", "wait"}, {"seconds", 1}});
                }
            }
            // A slow swipe (no fling) brings the next cards in.
            pulls += Line({{"cmd", "drag"}, {"from", {{"screen", {1100, 400}}}}, {"to", {{"screen", {300, 400}}}},
                           {"seconds", 3}}) +
                     Line({{"cmd", "wait"}, {"seconds", 2}});
        }
        // Reached when four looks have found nothing. The empty script is the sign of failure, and
        // the tests assert that it is not empty before they use it.
        ADD_FAILURE() << "the reached chapter's play button never comes on screen";
        return {};
    }
    // One answer per command.
    static size_t CommandCount(const std::string& script) { return size_t(std::count(script.begin(), script.end(), '\n')); }

    // The objects of the episode in the order their words come (the same seed draws the same
    // episode from the same stored progress).
    std::vector<std::string> EpisodeObjects(const std::string& enter) {
        // Needs a run of its own, as the list exists only once the episode has been entered. The
        // run leaves its traces in the data folder, so the caller has to store the progress again
        // before the real run.
        const std::vector<json> a = RunScript(enter + Get("Episode", "GameController", "generatedFindableObjectsSet") +
                                              Line({{"cmd", "quit"}}));
        if (a.size() < 2) return {};
        std::vector<std::string> out;
        // The last answer belongs to the quit, so the list is in the one before it. The strings
        // serve as they are as paths for the taps.
        for (const json& o : a[a.size() - 2].value("value", json::array())) out.push_back(o.get<std::string>());
        return out;
    }

    // Every object tapped in turn, each find checked by the count; the clue's dialog closed when
    // one comes.
    static std::string FindEverything(const std::vector<std::string>& objects, bool clueLast) {
        // With clueLast the clue has to be the last entry of objects, since both the longer wait
        // and the closing of the dialog are placed around the last tap. Tests that pass true check
        // the last name first.
        std::string script;
        for (size_t i = 0; i < objects.size(); ++i) {
            // The clue's word unlocks once it is the last one left and shows a moment later.
            if (clueLast && i + 1 == objects.size()) script += Line({{"cmd", "wait"}, {"seconds", 2.5}});
            // The count has to reach i + 1 within a second, 1 after the first object and 2 after
            // the second, so a tap that missed shows up at its own object and not at the end of
            // the episode. The wait that follows lets the find play out before the next tap.
            script += Line({{"cmd", "tap"}, {"path", objects[i]}}) +
                      Line({{"cmd", "until"}, {"path", "Episode"}, {"component", "GameController"},
                            {"field", "foundedWordsCount"}, {"equals", i + 1}, {"timeout", 1}}) +
                      Line({{"cmd", "wait"}, {"seconds", 2.2}});
        }
        if (clueLast) {
            script += Line({{"cmd", "until"}, {"path", CLUE_DIALOG}, {"active", true}, {"timeout", 4}}) +
                      Line({{"cmd", "wait"}, {"seconds", 1}}) +
                      Line({{"cmd", "tap"}, {"path", std::string(CLUE_DIALOG) + "/Body/CloseButton"}}) +
                      Line({{"cmd", "wait"}, {"seconds", 1}});
        }
        return script;
    }
    // Three answers for each object; the clue adds one wait before its tap and four commands for
    // its dialog. Six objects give 18, or 23 with the clue.
    static size_t FindAnswers(size_t objects, bool clueLast) { return objects * 3 + (clueLast ? 5 : 0); }

    // A cutscene conversation of so many lines pressed through: of two presses on a line, the
    // first completes its typing, the second goes on (or, had the line been typed already, the
    // first goes on and the second completes the next): either way the next line is reached.
    static std::string PressThrough(int lines, bool panelLeaves = true) {
        // Waits up to 20 seconds, as the conversation may follow other action of the scene. If the
        // panel is already up, this passes at once and still gives its answer.
        std::string script = Line({{"cmd", "until"}, {"path", PANEL}, {"active", true}, {"timeout", 20}});
        for (int i = 0; i < lines; ++i) {
            // Five commands a line. The index is waited for after both presses, so a line that did
            // not move on fails here. Three lines take it through 1, 2 and 3, the last being one
            // past the final line, and the next conversation counts from the start again.
            script += Line({{"cmd", "wait"}, {"seconds", 0.6}}) + Line({{"cmd", "tap"}, {"path", PANEL}}) +
                      Line({{"cmd", "wait"}, {"seconds", 0.4}}) + Line({{"cmd", "tap"}, {"path", PANEL}}) +
                      Line({{"cmd", "until"}, {"path", "DialogSystemController"}, {"component", "DialogSystemController"},
                            {"field", "currIndex"}, {"equals", i + 1}, {"timeout", 3}});
        }
        // A choice asked after it keeps the panel up.
        return script + (panelLeaves ? Line({{"cmd", "until"}, {"path", PANEL}, {"active", false}, {"timeout", 5}})
                                     : Line({{"cmd", "wait"}, {"seconds", 1}}));
    }
    // The 2 stands for the wait for the panel and the one command after the last line, which is
    // there whether or not the panel leaves. Three lines give 2 + 15 = 17 answers, two lines give
    // 12.
    static size_t PressAnswers(int lines) { return 2 + size_t(lines) * 5; }

    // Expectations, not assertions, so one run shows each command that failed, with its index. As
    // an until that runs out of time is a failed answer, this also checks the waits in the script.
    void ExpectAllOk(const std::vector<json>& a) {
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_TRUE(a[i].value("ok", false)) << "answer " << i << ": " << a[i].dump() << Read("log.txt");
        }
    }

    // Lies in the build folder and not in the test's own, so the pictures are written outside what
    // the test stores and wipes.
    std::string shots;
    std::string server;
    std::string menu;  // what opens the package's list from the packages screen
    std::unique_ptr<hog::testing::NginxServer> nginx;
};

TEST_F(CutsceneBinary, TheLastEpisodeOfPartOneEndsOnItsScreenWhoseButtonLeadsBackToThePackagesScreen) {
    StoreReachedEpisode(6, 4);
    const std::string enter = EnterReachedEpisode();
    ASSERT_FALSE(enter.empty());
    const std::vector<std::string> objects = EpisodeObjects(enter);
    ASSERT_GE(objects.size(), 6u) << Read("answers.txt") << Read("log.txt");

    // Stored anew because the learning runs have already accepted the consent: the full script
    // taps the dialog again, and ExpectAllOk wants that tap to succeed. The same progress also
    // brings back the same objects.
    StoreReachedEpisode(6, 4);
    const std::string screen = "Chapter_6/Cutscenes/TheEndOfPartOne/TheEndScreen";
    std::string script = enter + FindEverything(objects, false) + PressThrough(3) +
                         Line({{"cmd", "until"}, {"path", screen}, {"active", true}, {"timeout", 3}}) +
                         Line({{"cmd", "wait"}, {"seconds", 3}}) +
                         Line({{"cmd", "screenshot"}, {"file", shots + "/cutscene_end_of_part_1.png"}}) +
                         Line({{"cmd", "find"}, {"path", VICTORY}, {"all", true}}) +
                         Line({{"cmd", "text"}, {"path", screen + "/Title"}}) +
                         Line({{"cmd", "tap"}, {"path", screen + "/ContinueButton"}}) +
                         Line({{"cmd", "until"}, {"scene", "PackagesScene"}, {"timeout", 30}}) +
                         Line({{"cmd", "until"}, {"path", LOADING}, {"active", false}, {"timeout", 30}}) +
                         Line({{"cmd", "quit"}});
    // The index of the first command after the conversation. With 9 commands to get in and six
    // objects it is 9 + 18 + 17 = 44; nine more commands up to the quit make 53 answers.
    const size_t end = CommandCount(enter) + FindAnswers(objects.size(), false) + PressAnswers(3);
    const std::vector<json> a = RunScript(script);
    ASSERT_EQ(a.size(), end + 9) << Read("answers.txt") << Read("log.txt");
    ExpectAllOk(a);
    // No victory dialog: the end screen is the episode's end.
    EXPECT_FALSE(a[end + 3]["objects"][0].value("active", true)) << a[end + 3].dump();
    EXPECT_EQ(a[end + 4].value("text", ""), "The End of Part One");
    const std::string log = Read("log.txt");
    EXPECT_NE(log.find("TheEndOfPartOne starts"), std::string::npos) << log;
    // The press is counted once in the analytics log.
    std::string events;
    // The walk finds the event files wherever they lie under the data folder. Read takes names
    // relative to the test's folder, hence the conversion.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "data")) {
        if (entry.path().extension() == ".jsonl") events += Read(std::filesystem::relative(entry.path(), folder).string());
    }
    EXPECT_NE(events.find("continue_btn_in_part_1_pressed"), std::string::npos) << events;
}

TEST_F(CutsceneBinary, TheHeroineWakesUnderGuardAndPlayStartsOnceTheDoorIsShut) {
    StoreReachedEpisode(6, 0);
    const std::string enter = EnterReachedEpisode();
    ASSERT_FALSE(enter.empty());
    const std::vector<std::string> objects = EpisodeObjects(enter);
    ASSERT_GE(objects.size(), 6u) << Read("answers.txt") << Read("log.txt");

    StoreReachedEpisode(6, 0);
    const std::string cutscene = "Chapter_6/Cutscenes/NoraWakesUp";
    const std::string script =
        enter + Line({{"cmd", "find"}, {"path", WORDS_PANEL}, {"all", true}}) +                        // +0
        Line({{"cmd", "find"}, {"path", cutscene + "/Brack"}, {"all", true}}) +                          // +1
        Line({{"cmd", "wait"}, {"seconds", 1.5}}) +                                                       // +2
        Line({{"cmd", "screenshot"}, {"file", shots + "/cutscene_waking_up.png"}}) +                      // +3
        // A tap while she wakes finds nothing.
        Line({{"cmd", "tap"}, {"path", objects[0]}}) +                                                    // +4
        Get("Episode", "GameController", "foundedWordsCount") +                                           // +5
        PressThrough(3) +                                                                                 // +6...
        Line({{"cmd", "find"}, {"path", cutscene + "/LockedDoor"}, {"all", true}}) +
        Line({{"cmd", "find"}, {"path", cutscene + "/Brack"}, {"all", true}}) +
        Line({{"cmd", "until"}, {"path", WORDS_PANEL}, {"active", true}, {"timeout", 3}}) +
        Line({{"cmd", "tap"}, {"path", objects[0]}}) +
        Line({{"cmd", "until"}, {"path", "Episode"}, {"component", "GameController"}, {"field", "foundedWordsCount"},
              {"equals", 1}, {"timeout", 1}}) +
        Line({{"cmd", "prefs"}, {"global", "BASEMENT_WAKINGG_UP_CUTSCENE_IS_PASSED"}}) + Line({{"cmd", "quit"}});
    const size_t start = CommandCount(enter);
    // Six commands come before the conversation and 17 belong to it, so the find of the door is at
    // start + 23 and six more commands follow it.
    const size_t after = start + 6 + PressAnswers(3);
    const std::vector<json> a = RunScript(script);
    ASSERT_EQ(a.size(), after + 7) << Read("answers.txt") << Read("log.txt");
    // The tap during the waking has to answer ok as well: the command worked, it just found
    // nothing. The count read right after it is what shows that. The same object is tapped again
    // later and does count, so it was the moment and not the place that made the first tap fail.
    ExpectAllOk(a);
    // While she comes to: no words panel, the guard in the scene, taps ignored.
    EXPECT_FALSE(a[start]["objects"][0].value("active", true)) << a[start].dump();
    // The fallback given to value is the one that fails the check, false where true is wanted and
    // true where false is wanted, so an answer without the key cannot pass.
    EXPECT_TRUE(a[start + 1]["objects"][0].value("active", false)) << a[start + 1].dump();
    EXPECT_EQ(a[start + 5].value("value", -1), 0);
    // After the conversation: the guard gone, the door shut, play on, the scene stored as seen.
    EXPECT_TRUE(a[after]["objects"][0].value("active", false)) << a[after].dump();
    EXPECT_FALSE(a[after + 1]["objects"][0].value("active", true)) << a[after + 1].dump();
    EXPECT_TRUE(a[after + 5].value("exists", false)) << a[after + 5].dump();
}

TEST_F(CutsceneBinary, TheThiefLeavesHisCardAtTheStartAndStrikesTheHeroineDownAtTheEnd) {
    StoreReachedEpisode(5, 4);
    const std::string enter = EnterReachedEpisode();
    ASSERT_FALSE(enter.empty());
    const std::vector<std::string> objects = EpisodeObjects(enter);
    ASSERT_GE(objects.size(), 6u) << Read("answers.txt") << Read("log.txt");

    StoreReachedEpisode(5, 4);
    const std::string cutscenes = "Chapter_5/Cutscenes/";
    // The panel is waited for here and again inside PressThrough, so that the picture can be taken
    // in between. After the two seconds the first line may be fully typed; the pairs of presses
    // cope with that.
    const std::string script =
        enter + Line({{"cmd", "until"}, {"path", PANEL}, {"active", true}, {"timeout", 5}}) +            // +0
        Line({{"cmd", "wait"}, {"seconds", 2}}) +                                                         // +1
        Line({{"cmd", "screenshot"}, {"file", shots + "/cutscene_paper_crane.png"}}) +                    // +2
        PressThrough(3) + Line({{"cmd", "wait"}, {"seconds", 2.5}}) +                                     // +3...
        Line({{"cmd", "find"}, {"path", cutscenes + "AshbyLeavesHisCard/PaperCrane"}, {"all", true}}) +
        Line({{"cmd", "until"}, {"path", WORDS_PANEL}, {"active", true}, {"timeout", 3}}) +
        FindEverything(objects, false) + PressThrough(3) +
        Line({{"cmd", "wait"}, {"seconds", 0.7}}) +
        Line({{"cmd", "screenshot"}, {"file", shots + "/cutscene_struck_down.png"}}) +
        Line({{"cmd", "get"}, {"path", "Main Camera"}, {"component", "Camera"}, {"field", "orthographicSize"}}) +
        Line({{"cmd", "until"}, {"path", VICTORY}, {"active", true}, {"timeout", 8}}) +
        Line({{"cmd", "get"}, {"path", "Main Camera"}, {"component", "Camera"}, {"field", "orthographicSize"}}) +
        Line({{"cmd", "quit"}});
    // Three commands, the 17 of the conversation and one wait come before the find of the crane,
    // which puts it at 21 after the way in.
    const size_t crane = CommandCount(enter) + 3 + PressAnswers(3) + 1;
    // The find of the crane and the wait for the words panel are the 2; then come the search and
    // the second conversation. From hit on there are six commands, with the camera read at hit + 2
    // and hit + 4.
    const size_t hit = crane + 2 + FindAnswers(objects.size(), false) + PressAnswers(3);
    const std::vector<json> a = RunScript(script);
    ASSERT_EQ(a.size(), hit + 6) << Read("answers.txt") << Read("log.txt");
    ExpectAllOk(a);
    // The crane stays where he put it, and play goes on.
    EXPECT_TRUE(a[crane]["objects"][0].value("active", false)) << a[crane].dump();
    // The blow: the camera rushed in to half the view, and is zoomed out again for the victory.
    EXPECT_NEAR(a[hit + 2].value("value", 0.0), 2.5, 0.01) << a[hit + 2].dump();
    // The second reading is taken only after the victory dialog is up, so it shows the camera once
    // it has gone back.
    EXPECT_NEAR(a[hit + 4].value("value", 0.0), 5.0, 0.01) << a[hit + 4].dump();
    const std::string log = Read("log.txt");
    EXPECT_NE(log.find("AshbyStrikes starts"), std::string::npos) << log;
}

TEST_F(CutsceneBinary, TheLastEpisodeOfPartTwoEndsOnItsScreenWhoseButtonLeadsBackToThePackagesScreen) {
    StoreReachedPartTwoEpisode(3, 4);
    const std::string enter = EnterReachedEpisode();
    ASSERT_FALSE(enter.empty());
    const std::vector<std::string> objects = EpisodeObjects(enter);
    ASSERT_GE(objects.size(), 6u) << Read("answers.txt") << Read("log.txt");
    // FindEverything with clueLast set depends on this order.
    EXPECT_NE(objects.back().find("Sea Chart"), std::string::npos) << "the clue comes last: " << objects.back();

    StoreReachedPartTwoEpisode(3, 4);
    const std::string screen = "Chapter_3/Cutscenes/TheEndOfPartTwo/TheEndScreen";
    // No conversation stands between the search and the end screen here, so there is no
    // PressThrough and the screen is waited for as soon as the clue's dialog has been closed.
    const std::string script = enter + FindEverything(objects, true) +
                               Line({{"cmd", "until"}, {"path", screen}, {"active", true}, {"timeout", 5}}) +
                               Line({{"cmd", "wait"}, {"seconds", 3}}) +
                               Line({{"cmd", "screenshot"}, {"file", shots + "/cutscene_end_of_part_2.png"}}) +
                               Line({{"cmd", "find"}, {"path", "EpisodeCanvas/PauseButton"}, {"all", true}}) +
                               Line({{"cmd", "text"}, {"path", screen + "/Title"}}) +
                               Line({{"cmd", "tap"}, {"path", screen + "/ContinueButton"}}) +
                               Line({{"cmd", "until"}, {"scene", "PackagesScene"}, {"timeout", 30}}) +
                               Line({{"cmd", "until"}, {"path", LOADING}, {"active", false}, {"timeout", 30}}) +
                               Line({{"cmd", "quit"}});
    // With 13 commands to get in and six objects, the clue among them, this is 13 + 23 = 36, and
    // the nine commands from there on make 45 answers.
    const size_t end = CommandCount(enter) + FindAnswers(objects.size(), true);
    const std::vector<json> a = RunScript(script);
    ASSERT_EQ(a.size(), end + 9) << Read("answers.txt") << Read("log.txt");
    ExpectAllOk(a);
    // The interface made way for the end screen.
    const json pause = a[end + 3].value("objects", json::array());
    // The button may be gone or merely inactive. The emptiness test comes first, so pause[0] is
    // read only when there is one.
    EXPECT_TRUE(pause.empty() || !pause[0].value("active", true)) << a[end + 3].dump();
    EXPECT_EQ(a[end + 4].value("text", ""), "The End of Part Two");
    std::string events;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "data")) {
        if (entry.path().extension() == ".jsonl") events += Read(std::filesystem::relative(entry.path(), folder).string());
    }
    EXPECT_NE(events.find("continue_btn_in_part_2_pressed"), std::string::npos) << events;
}

TEST_F(CutsceneBinary, MarrCaughtOnTheQuayIsHandedOverByTheSecondButtonAndTheChoiceIsKept) {
    StoreReachedPartTwoEpisode(2, 4);
    const std::string enter = EnterReachedEpisode();
    ASSERT_FALSE(enter.empty());
    std::vector<std::string> objects = EpisodeObjects(enter);
    ASSERT_GE(objects.size(), 6u) << Read("answers.txt") << Read("log.txt");
    EXPECT_NE(objects.back().find("Logbook"), std::string::npos) << "the clue comes last: " << objects.back();

    StoreReachedPartTwoEpisode(2, 4);
    const std::string choice = std::string(PANEL) + "/ChoiceDialog";
    // Every word; the clue's find starts the cutscene, whose end opens the clue dialog.
    std::string script = enter;
    // Spelled out instead of using FindEverything, which would look for the clue's dialog right
    // after the last find; here a conversation and a choice come in between, and the dialog opens
    // only after them.
    for (size_t i = 0; i < objects.size(); ++i) {
        if (i + 1 == objects.size()) script += Line({{"cmd", "wait"}, {"seconds", 2.5}});
        script += Line({{"cmd", "tap"}, {"path", objects[i]}}) +
                  Line({{"cmd", "until"}, {"path", "Episode"}, {"component", "GameController"},
                        {"field", "foundedWordsCount"}, {"equals", i + 1}, {"timeout", 1}}) +
                  Line({{"cmd", "wait"}, {"seconds", 2.2}});
    }
    // The choice sits below the conversation panel, so PressThrough is told not to wait for the
    // panel to leave. After the second button is tapped, the branch is a conversation of its own
    // whose panel does leave.
    script += PressThrough(2, false) + Line({{"cmd", "until"}, {"path", choice}, {"active", true}, {"timeout", 3}}) +
              Line({{"cmd", "wait"}, {"seconds", 0.5}}) +
              Line({{"cmd", "screenshot"}, {"file", shots + "/cutscene_quay_choice.png"}}) +
              Line({{"cmd", "text"}, {"path", choice + "/SecondChoice/Label"}}) +
              Line({{"cmd", "find"}, {"path", CLUE_DIALOG}, {"all", true}}) +
              Line({{"cmd", "tap"}, {"path", choice + "/SecondChoice"}}) + PressThrough(2) +
              Line({{"cmd", "until"}, {"path", CLUE_DIALOG}, {"active", true}, {"timeout", 4}}) +
              Line({{"cmd", "prefs"}, {"global", "CHOICES_PREFSchoice_Jacob_catch"}}) + Line({{"cmd", "quit"}});
    // The wait before the clue's find is one more answer.
    const size_t at = CommandCount(enter) + FindAnswers(objects.size(), false) + 1 + PressAnswers(2);
    const std::vector<json> a = RunScript(script);
    // From the wait for the choice there are six commands, then the 12 of the branch, then the
    // clue dialog, the stored choice and the quit: 21 answers in all, as 7 + 12 + 2.
    ASSERT_EQ(a.size(), at + 7 + PressAnswers(2) + 2) << Read("answers.txt") << Read("log.txt");
    // The branch of the second button, then the clue dialog, and the version stored.
    for (size_t i = 0; i + 1 < a.size(); ++i) {
        if (i == at + 3) continue;  // the label's text is read below
        EXPECT_TRUE(a[i].value("ok", false)) << "answer " << i << ": " << a[i].dump() << Read("log.txt");
    }
    EXPECT_EQ(a[at + 3].value("text", ""), "Hand him over") << a[at + 3].dump();
    EXPECT_FALSE(a[at + 4]["objects"][0].value("active", true)) << "the clue dialog waits for the choice";
    // The answer before the quit is the stored choice; the second button is kept as 2, and a
    // missing value would read as 0.
    EXPECT_EQ(a[a.size() - 2].value("value", 0), 2) << a[a.size() - 2].dump();
    EXPECT_NE(Read("log.txt").find("MarrOnTheQuay ends"), std::string::npos) << Read("log.txt");
}

TEST_F(CutsceneBinary, TheBarberWalksIntoTheTrapAndTheCutsceneCompletesItsEpisodeWithoutASearch) {
    StoreReachedPartTwoEpisode(3, 2);
    const std::string enter = EnterReachedEpisode();
    ASSERT_FALSE(enter.empty());
    // There is no object list to learn, but the search for the play button alone has already used
    // up the consent, so the progress is stored again.
    StoreReachedPartTwoEpisode(3, 2);
    const std::string trap = "Chapter_3/Cutscenes/TheTrap";
    const std::string script = enter + PressThrough(2) +
                               Line({{"cmd", "until"}, {"path", trap + "/Flashlight"}, {"active", true}, {"timeout", 15}}) +
                               Line({{"cmd", "wait"}, {"seconds", 0.6}}) +
                               Line({{"cmd", "screenshot"}, {"file", shots + "/cutscene_the_trap.png"}}) +
                               Line({{"cmd", "find"}, {"path", trap + "/Night"}, {"all", true}}) +
                               PressThrough(2) +
                               Line({{"cmd", "until"}, {"path", VICTORY}, {"active", true}, {"timeout", 6}}) +
                               Get("Episode", "GameController", "foundedWordsCount") +
                               Line({{"cmd", "find"}, {"path", trap + "/Night"}, {"all", true}}) + Line({{"cmd", "quit"}});
    const std::vector<json> a = RunScript(script);
    // The index of the wait for the victory dialog: two conversations of 12 answers and the four
    // commands between them. The first look at the night is the last of those four, so it lies one
    // conversation and one more answer before end.
    const size_t end = CommandCount(enter) + PressAnswers(2) * 2 + 4;
    ASSERT_EQ(a.size(), end + 4) << Read("answers.txt") << Read("log.txt");
    ExpectAllOk(a);
    // While he is caught the quay lies in the dark.
    EXPECT_TRUE(a[end - PressAnswers(2) - 1]["objects"][0].value("active", false)) << a[end - PressAnswers(2) - 1].dump();
    // A missing value would read as -1, so it cannot pass for a count of 0.
    EXPECT_EQ(a[end + 1].value("value", -1), 0) << "nothing was searched for";
    EXPECT_FALSE(a[end + 2]["objects"][0].value("active", true)) << "the night lifts";
}

TEST_F(CutsceneBinary, TheLampsGoOutAndTheElectricalBoxTurnedAllOnBringsThemBackForPlay) {
    StoreReachedEpisode(6, 2);
    const std::string enter = EnterReachedEpisode();
    ASSERT_FALSE(enter.empty());
    const std::vector<std::string> objects = EpisodeObjects(enter);
    ASSERT_GE(objects.size(), 6u) << Read("answers.txt") << Read("log.txt");

    StoreReachedEpisode(6, 2);
    const std::string cutscene = "Chapter_6/Cutscenes/LampsGoOut";
    const std::string box = cutscene + "/ElectricalBoxMinigame";
    std::string presses;
    // The box's switches as a finger presses them: I, II and III turn the wired row all on.
    for (const char* n : {"I", "II", "III"}) {
        // Two commands for each switch, six in all, which is the 6 in the expected number of
        // answers. The pause lets one press take effect before the next.
        presses += Line({{"cmd", "tap"}, {"path", box + "/Switches/Switch_" + n}}) + Line({{"cmd", "wait"}, {"seconds", 0.4}});
    }
    const std::string script = enter + Line({{"cmd", "find"}, {"path", cutscene + "/JacobMarr"}, {"all", true}}) +
                               PressThrough(3) +
                               Line({{"cmd", "until"}, {"path", PANEL}, {"active", true}, {"timeout", 3}}) +
                               Line({{"cmd", "wait"}, {"seconds", 0.8}}) +
                               Line({{"cmd", "screenshot"}, {"file", shots + "/cutscene_lamps_out.png"}}) +
                               Line({{"cmd", "find"}, {"path", cutscene + "/JacobMarr"}, {"all", true}}) +
                               PressThrough(2) +
                               Line({{"cmd", "until"}, {"path", box}, {"active", true}, {"timeout", 8}}) +
                               Line({{"cmd", "wait"}, {"seconds", 0.6}}) +
                               Line({{"cmd", "screenshot"}, {"file", shots + "/binary_electrical_box_start.png"}}) +
                               Line({{"cmd", "prefs"}, {"global", "SURGERY_MINIGAME_IS_PASSED"}}) + presses +
                               Line({{"cmd", "screenshot"}, {"file", shots + "/binary_electrical_box_solved.png"}}) +
                               Line({{"cmd", "until"}, {"path", WORDS_PANEL}, {"active", true}, {"timeout", 8}}) +
                               Line({{"cmd", "find"}, {"path", box}, {"all", true}}) +
                               Line({{"cmd", "tap"}, {"path", objects[0]}}) +
                               Line({{"cmd", "until"}, {"path", "Episode"}, {"component", "GameController"},
                                     {"field", "foundedWordsCount"}, {"equals", 1}, {"timeout", 1}}) +
                               Line({{"cmd", "prefs"}, {"global", "SURGERY_MINIGAME_IS_PASSED"}}) + Line({{"cmd", "quit"}});
    const std::vector<json> a = RunScript(script);
    const size_t start = CommandCount(enter);
    // One find, the 17 answers of the first conversation and three commands come first, so the
    // second look at the lamplighter is at start + 21.
    const size_t dark = start + 1 + PressAnswers(3) + 3;
    // After that look come the 12 answers of the second conversation and three commands, so the
    // preference is first read at dark + 16, with the box open and no switch pressed yet.
    const size_t opened = dark + 1 + PressAnswers(2) + 3;
    // The preference at opened, the six of the switches and the seven from the second picture to
    // the quit.
    ASSERT_EQ(a.size(), opened + 1 + 6 + 7) << Read("answers.txt") << Read("log.txt");
    ExpectAllOk(a);
    // The lamplighter is in the street until the lights die, then gone.
    EXPECT_TRUE(a[start]["objects"][0].value("active", false)) << a[start].dump();
    EXPECT_FALSE(a[dark]["objects"][0].value("active", true)) << a[dark].dump();
    // Not solved while the box is open; solved once its switches are all on, and the box is gone.
    EXPECT_FALSE(a[opened].value("exists", true)) << a[opened].dump();
    // Counted from the end: the quit is the last answer, the preference the one before it, then
    // the count, the tap and, fifth from the end, the look at the box.
    EXPECT_FALSE(a[a.size() - 5]["objects"][0].value("active", true)) << a[a.size() - 5].dump();
    EXPECT_TRUE(a[a.size() - 2].value("exists", false)) << a[a.size() - 2].dump();
}
