#pragma once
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

namespace hog::testing {

// The real program, headless and seeded, driven by an automation script: a returning player who
// has reached an episode of part one opens it from the packages screen.
class EpisodeRun : public HogRun {
public:
    // One line of an automation script.
    static std::string Command(const nlohmann::json& command) { return command.dump() + "\n"; }

protected:
    static constexpr const char* ACCEPT = "ConsentDialog/Panel/ConsentAccept";

    static std::string Line(const nlohmann::json& command) { return Command(command); }
    static std::string Get(const std::string& path, const std::string& component, const std::string& field) {
        return Line({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}});
    }

    // A fresh save of a player who has reached this episode of part one.
    void StoreReachedEpisode(int chapter, int episode) {
        std::filesystem::remove_all(folder / "data");
        std::ifstream packageFile(std::string(HOG_SOURCE_DIR) + "/assets/resources/Packages/Part1Package.asset.json");
        const nlohmann::json package = nlohmann::json::parse(packageFile, nullptr, false);
        ASSERT_TRUE(package.contains("_prefName"));
        const std::string pref = package["_prefName"].get<std::string>();
        ASSERT_TRUE(stage::Settings::LoadFile(std::string(HOG_SOURCE_DIR) + "/" + stage::Settings::DEFAULT_FILE));
        std::filesystem::create_directories(folder / "data");
        {
            stage::PreferenceStore store((folder / "data" / hog::GamePreferences::FILE_NAME).string());
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::Package(pref, hog::PrefKeys::REACHED_CHAPTER.name), chapter));
            for (int c = 0; c < chapter; ++c) EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(pref, c), 8));
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(pref, chapter), episode));
        }
        stage::Settings::LoadText("{}", "no settings");
    }
    // A fresh save of a player who has finished part one and reached this episode of part two.
    void StoreReachedPartTwoEpisode(int chapter, int episode) {
        const auto package = [](const std::string& name) {
            std::ifstream in(std::string(HOG_SOURCE_DIR) + "/assets/resources/Packages/" + name + ".asset.json");
            return nlohmann::json::parse(in, nullptr, false);
        };
        const nlohmann::json part1 = package("Part1Package");
        const nlohmann::json part2 = package("Part2Package");
        ASSERT_TRUE(part1.contains("_totalChaptersCount") && part2.contains("_prefName"));
        StoreReachedEpisode(part1["_totalChaptersCount"].get<int>(), 0);
        ASSERT_TRUE(stage::Settings::LoadFile(std::string(HOG_SOURCE_DIR) + "/" + stage::Settings::DEFAULT_FILE));
        {
            stage::PreferenceStore store((folder / "data" / hog::GamePreferences::FILE_NAME).string());
            const std::string two = part2["_prefName"].get<std::string>();
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::Package(two, hog::PrefKeys::REACHED_CHAPTER.name), chapter));
            for (int c = 1; c < chapter; ++c) EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(two, c), 8));
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(two, chapter), episode));
        }
        stage::Settings::LoadText("{}", "no settings");
    }
    std::vector<nlohmann::json> RunScript(const std::string& script) {
        EXPECT_EQ(Run("--seed 7 --frame-time 0.0166667 --automation -", script), 0) << Read("log.txt");
        return Answers();
    }

    // The consent, the packages screen and a slow swipe that brings the reached chapter's card
    // in: six answers.
    static std::string OpenPackages() {
        return Line({{"cmd", "until"}, {"path", ACCEPT}, {"active", true}, {"timeout", 5}}) +
               Line({{"cmd", "tap"}, {"path", ACCEPT}}) +
               Line({{"cmd", "until"}, {"scene", "PackagesScene"}, {"timeout", 15}}) +
               Line({{"cmd", "wait"}, {"seconds", 2}}) +
               Line({{"cmd", "drag"}, {"from", {{"screen", {1000, 400}}}}, {"to", {{"screen", {272, 400}}}}, {"seconds", 4}}) +
               Line({{"cmd", "wait"}, {"seconds", 2}});
    }
    static constexpr size_t OPEN_ANSWERS = 6;

    // Where the reached chapter's play button is on the screen (the cards share their path: the
    // one whose button shows is the reached chapter's).
    nlohmann::json PlayButton(int chapter, int episode) {
        StoreReachedEpisode(chapter, episode);
        const auto a = RunScript(OpenPackages() + Line({{"cmd", "find"}, {"name", "PlayButton"}, {"all", true}}) +
                                 Line({{"cmd", "quit"}}));
        nlohmann::json play;
        if (a.size() < OPEN_ANSWERS + 1) return play;
        for (const auto& o : a[OPEN_ANSWERS].value("objects", nlohmann::json::array())) {
            if (o.value("active", false)) play = o.at("screen");
        }
        return play;
    }
    // The packages screen, the play button, and the episode's first seconds: nine answers.
    static std::string EnterEpisode(const nlohmann::json& play) {
        return OpenPackages() + Line({{"cmd", "tap"}, {"screen", play}}) +
               Line({{"cmd", "until"}, {"scene", "GamePlay"}, {"timeout", 15}}) + Line({{"cmd", "wait"}, {"seconds", 4}});
    }
    static constexpr size_t ENTER_ANSWERS = 9;

    // Every object but the last (the minigame's prize) tapped in word order, each checked by the
    // found count; the word before the prize (the tool) unlocks late and is waited for.
    static std::string FindAllButThePrize(const nlohmann::json& objects) {
        std::string script;
        for (size_t i = 0; i + 1 < objects.size(); ++i) {
            if (i + 2 == objects.size()) script += Line({{"cmd", "wait"}, {"seconds", 2.2}});
            script += Line({{"cmd", "tap"}, {"path", objects[i]}}) +
                      Line({{"cmd", "until"}, {"path", "Episode"}, {"component", "GameController"}, {"field", "foundedWordsCount"},
                            {"equals", i + 1}, {"timeout", 1}}) +
                      Line({{"cmd", "wait"}, {"seconds", 2.2}});
        }
        return script;
    }

    // Presses through a conversation of up to `lines` lines (the first press on a line being typed
    // completes it, the next goes on) and waits for its panel to leave.
    static std::string TapThroughConversation(int lines) {
        std::string script = Line({{"cmd", "until"}, {"path", "ConversationPanel"}, {"active", true}, {"timeout", 8}});
        for (int i = 0; i < lines; ++i) {
            script += Line({{"cmd", "wait"}, {"seconds", 0.5}}) + Line({{"cmd", "tap"}, {"path", "ConversationPanel"}}) +
                      Line({{"cmd", "wait"}, {"seconds", 0.5}}) + Line({{"cmd", "tap"}, {"path", "ConversationPanel"}});
        }
        return script + Line({{"cmd", "until"}, {"path", "ConversationPanel"}, {"active", false}, {"timeout", 5}});
    }

    static std::string Shots() {
        const std::string shots = (std::filesystem::path(HOG_BINARY_DIR) / "screenshots").string();
        std::filesystem::create_directories(shots);
        return shots;
    }
};

}  // namespace hog::testing
