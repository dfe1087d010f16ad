/*
 * Plays the real game from scripts of JSON commands, one to a line, and checks when the consent is
 * asked for, in which language, and which scene follows it. A test joins small script pieces,
 * hands the result to Run and then reads Answers, where the answer to command n stands at index n,
 * so a command added in the middle moves the indexes after it. What one Run leaves in the data
 * folder is what the next Run of the same test starts from, which the second-start and settings
 * tests build on.
 */
#include <gtest/gtest.h>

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

using nlohmann::json;

namespace {

constexpr const char* ACCEPT = "ConsentDialog/Panel/ConsentAccept";

// One command line of a script.
std::string Line(const json& command) { return command.dump() + "\n"; }

// Gives one answer, whose ok tells whether the button became active within five seconds. It goes
// before the tap, which needs the button to be there.
std::string WaitForTheDialog() {
    return Line({{"cmd", "until"}, {"path", ACCEPT}, {"active", true}, {"timeout", 5}});
}

// Gives two answers, the tap and then the arrival, so in a script that begins with the dialog's
// wait the arrival is answer 2.
std::string AcceptAndWaitFor(const std::string& scene) {
    return Line({{"cmd", "tap"}, {"path", ACCEPT}}) +
           Line({{"cmd", "until"}, {"scene", scene}, {"timeout", 15}});
}

// Gives two answers, chapter before episode; the first test reads them in that order at 8 and 9.
std::string ReadScenesFlow() {
    return Line({{"cmd", "get"}, {"path", "LevelLoaderManager"}, {"component", "LevelLoaderManager"},
                 {"field", "ChapterNumber"}}) +
           Line({{"cmd", "get"}, {"path", "LevelLoaderManager"}, {"component", "LevelLoaderManager"},
                 {"field", "EpisodeNumber"}});
}

}  // namespace

// The real game from its first scene: the consent dialog, the player's accept, and where the
// start-up choice sends the player.
class ConsentFlow : public hog::testing::HogRun {
protected:
    // What the store of a player who already finished the first episode of the first chapter
    // holds, written with the game's own keys before the game starts.
    void StoreReachedEpisode(int episode) {
        // With exceptions turned off, a missing or malformed file parses to a discarded value, for
        // which contains is false, so the assertion below reports it instead of a thrown error.
        std::ifstream packageFile(std::string(HOG_SOURCE_DIR) + "/assets/resources/Packages/Part1Package.asset.json");
        const json package = json::parse(packageFile, nullptr, false);
        ASSERT_TRUE(package.contains("_prefName"));
        // The shipped settings have to be loaded while the store is written, because the
        // application identifier in them bears on the keys the save is kept under.
        ASSERT_TRUE(stage::Settings::LoadFile(std::string(HOG_SOURCE_DIR) + "/" + stage::Settings::DEFAULT_FILE));
        std::filesystem::create_directories(folder / "data");
        {
            // The block ends the store's life before the settings are replaced and before a game
            // process opens the same file.
            stage::PreferenceStore store((folder / "data" / hog::GamePreferences::FILE_NAME).string());
            ASSERT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(package["_prefName"].get<std::string>(), 0), episode));
        }
        stage::Settings::LoadText("{}", "no settings");
    }

    bool LogSays(const std::string& text) const { return Read("log.txt").find(text) != std::string::npos; }
};

TEST_F(ConsentFlow, ANewPlayerAcceptsTheConsentAndGoesStraightIntoTheFirstEpisode) {
    // The answers in order: 0 dialog, 1 scene, 2 title, 3 preference, 4 wait, 5 scene, 6 tap, 7
    // arrival, 8 chapter, 9 episode, 10 preference, 11 quit.
    const std::string script = WaitForTheDialog() + Line({{"cmd", "scene"}}) +
                               Line({{"cmd", "text"}, {"path", "ConsentDialog/Panel/Title"}}) +
                               Line({{"cmd", "prefs"}, {"global", "CONSENT_ACCEPTED_PREF"}}) +
                               // The game waits for the player however long it takes.
                               Line({{"cmd", "wait"}, {"seconds", 3}}) + Line({{"cmd", "scene"}}) +
                               AcceptAndWaitFor("GamePlay") + ReadScenesFlow() +
                               Line({{"cmd", "prefs"}, {"global", "CONSENT_ACCEPTED_PREF"}}) +
                               Line({{"cmd", "quit"}});
    EXPECT_EQ(Run("--automation -", script), 0) << Read("log.txt");
    const std::vector<json> a = Answers();
    // An assertion rather than an expectation, since the indexing below would run past the end of
    // a shorter vector.
    ASSERT_EQ(a.size(), 12u) << Read("answers.txt") << Read("log.txt");
    for (const json& answer : a) EXPECT_EQ(answer.value("ok", false), true) << answer.dump() << Read("log.txt");
    EXPECT_EQ(a[1].at("scene"), "Consent");
    EXPECT_EQ(a[2].at("text"), "Before you play");
    // Before the tap the preference is absent, not stored as 0; answer 10 reads the same key after
    // the tap and finds 1.
    EXPECT_EQ(a[3].at("exists"), false);
    EXPECT_EQ(a[5].at("scene"), "Consent");
    EXPECT_EQ(a[8].at("value"), 0);  // chapter
    EXPECT_EQ(a[9].at("value"), 0);  // episode
    EXPECT_EQ(a[10].at("value"), 1);
    // The game's store lives in the data folder the launcher was given.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "data" / hog::GamePreferences::FILE_NAME));
    // The log is asked because the script only sees the scene it ends in, not one that was passed
    // through on the way.
    EXPECT_FALSE(LogSays("scene loaded: PackagesScene"));
}

TEST_F(ConsentFlow, APlayerWithProgressGoesToThePackagesScreenAfterTheConsent) {
    StoreReachedEpisode(1);
    const std::string script = WaitForTheDialog() + AcceptAndWaitFor("PackagesScene") + Line({{"cmd", "quit"}});
    EXPECT_EQ(Run("--automation -", script), 0) << Read("log.txt");
    const std::vector<json> a = Answers();
    ASSERT_EQ(a.size(), 4u) << Read("answers.txt") << Read("log.txt");
    EXPECT_EQ(a[0].value("ok", false), true) << a[0].dump();
    EXPECT_EQ(a[2].value("ok", false), true) << a[2].dump() << Read("log.txt");
    EXPECT_FALSE(LogSays("scene loaded: GamePlay"));
}

TEST_F(ConsentFlow, ASecondStartDoesNotAskAgain) {
    const std::string first = WaitForTheDialog() + AcceptAndWaitFor("GamePlay") + Line({{"cmd", "quit"}});
    ASSERT_EQ(Run("--automation -", first), 0) << Read("log.txt");
    ASSERT_TRUE(LogSays("the player accepted")) << Read("log.txt");

    // The same data folder: no dialog on the way into the first episode.
    const std::string second = Line({{"cmd", "until"}, {"scene", "GamePlay"}, {"timeout", 15}}) +
                               Line({{"cmd", "find"}, {"name", "ConsentAccept"}, {"all", true}}) +
                               Line({{"cmd", "quit"}});
    EXPECT_EQ(Run("--automation -", second), 0) << Read("log.txt");
    const std::vector<json> a = Answers();
    // Three and not seven: the four answers of the first run must be gone, so Answers has to give
    // those of the latest run alone.
    ASSERT_EQ(a.size(), 3u) << Read("answers.txt") << Read("log.txt");
    EXPECT_EQ(a[0].value("ok", false), true) << a[0].dump();
    EXPECT_EQ(a[1].at("objects"), json::array());
    EXPECT_FALSE(LogSays("asking for consent")) << Read("log.txt");
}

TEST_F(ConsentFlow, TheDialogSpeaksTheSystemLanguage) {
    struct Case {
        const char* language;
        const char* title;
        const char* accept;
    };
    // The second entry carries a territory and an encoding and still has to select Portuguese; the
    // third is a language without texts of its own, which gets the English ones.
    const Case cases[] = {
        {"ko", "플레이하기 전에", "동의"},
        {"pt_BR.UTF-8", "Antes de jogar", "Aceitar"},
        {"nl", "Before you play", "Accept"},
    };
    for (const Case& c : cases) {
        systemLanguage = c.language;
        // Each language begins as a new player, so nothing kept from the case before can decide
        // whether or how the dialog shows.
        std::filesystem::remove_all(folder / "data");
        const std::string script = WaitForTheDialog() +
                                   Line({{"cmd", "text"}, {"path", "ConsentDialog/Panel/Title"}}) +
                                   Line({{"cmd", "text"}, {"path", std::string(ACCEPT) + "/Label"}}) +
                                   Line({{"cmd", "quit"}});
        EXPECT_EQ(Run("--automation -", script), 0) << Read("log.txt");
        const std::vector<json> a = Answers();
        ASSERT_EQ(a.size(), 4u) << Read("answers.txt") << Read("log.txt");
        EXPECT_EQ(a[1].value("text", ""), c.title) << c.language;
        EXPECT_EQ(a[2].value("text", ""), c.accept) << c.language;
    }
}

TEST_F(ConsentFlow, ABrokenSettingsFileNeverMovesTheSaveToOtherKeys) {
    StoreReachedEpisode(1);
    const std::string first = WaitForTheDialog() + AcceptAndWaitFor("PackagesScene") + Line({{"cmd", "quit"}});
    ASSERT_EQ(Run("--automation -", first), 0) << Read("log.txt");

    // Every file that loses the settings keeps the built-in identifier: the returning player is
    // neither asked again nor sent back to the first episode. One that names another identifier
    // stops the game.
    struct Case {
        const char* name;
        std::string text;
        bool starts;
    };
    // An absent identifier falls back to the built-in one, but one that is present as a number is
    // refused just like a different name. In the bad UTF-8 text the byte 0xc3 opens a two-byte
    // sequence that 0x28 cannot continue.
    const Case cases[] = {
        {"truncated", "{\"applicationIdentifier\": \"com.inkw", true},
        {"empty", "", true},
        {"array", "[\"com.inkwell.hiddencases\"]", true},
        {"bad UTF-8", "{\"applicationIdentifier\": \"com.inkwell.hiddencases\", \"x\": \"\xc3\x28\"}", true},
        {"identifier absent", "{\"seasonalEventEndDate\": \"2024-01-15\"}", true},
        {"folder", "", true},
        {"identifier a number", "{\"applicationIdentifier\": 12}", false},
        {"another identifier", "{\"applicationIdentifier\": \"com.inkwell.other\"}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the settings go; the data folder keeps the progress and the consent of the first
        // run. remove_all takes a file as well as a directory, which the case after "folder"
        // needs, as a stream cannot open a directory for writing.
        std::filesystem::remove_all(folder / "settings");
        if (std::string(c.name) == "folder") {
            std::filesystem::create_directories(folder / "settings");
        } else {
            // The temporary stream is closed at the end of this statement, so the bytes are on
            // disk before the game starts. Binary mode keeps them as they are written above.
            std::ofstream(folder / "settings", std::ios::binary) << c.text;
        }
        const std::string script = Line({{"cmd", "until"}, {"scene", "PackagesScene"}, {"timeout", 15}}) +
                                   Line({{"cmd", "quit"}});
        const int code = Run("--settings settings --automation -", script);
        if (!c.starts) {
            // A refused start ends with code 1 before the first command is answered, so there is
            // no a[0] to look at and the loop goes on to the next case.
            EXPECT_EQ(code, 1);
            EXPECT_TRUE(LogSays("not starting")) << Read("log.txt");
            EXPECT_TRUE(Answers().empty());
            continue;
        }
        EXPECT_EQ(code, 0) << Read("log.txt");
        const std::vector<json> a = Answers();
        ASSERT_EQ(a.size(), 2u) << Read("answers.txt") << Read("log.txt");
        EXPECT_EQ(a[0].value("ok", false), true) << a[0].dump() << Read("log.txt");
        EXPECT_FALSE(LogSays("asking for consent")) << Read("log.txt");
        EXPECT_FALSE(LogSays("scene loaded: GamePlay"));
    }
}
