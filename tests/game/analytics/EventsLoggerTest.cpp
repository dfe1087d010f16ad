/*
 * Checks the names, values and timing of analytics events by reading back the file the service
 * writes. StartAnalytics runs the start-up component until the readiness check has answered;
 * before that, logged events are dropped. Sent then parses the file, one JSON object to a line.
 * The later tests cover the player's trail, a string kept in the preferences that grows by short
 * tokens and is sent and cleared when it reaches 100 characters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/AnalyticsService.h"
#include "game/analytics/Constants.h"
#include "game/analytics/EventsLogger.h"
#include "game/analytics/PlayersTrail.h"
#include "game/analytics/RemoteConfig.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/flow/ProgressManager.h"
#include "game/support/GameFixture.h"

namespace hog {
namespace {

constexpr float FRAME = 1.0f / 60;

// The analytics stand-in writing to a file of the test's folder, started by the game's own
// start-up component.
class EventsLoggerTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The flag is static, so it is cleared here and in TearDown; otherwise a test could start
        // with analytics already on.
        Constants::sCanUseAnalytics = false;
        stage::AnalyticsService::Options options;
        options.eventsFile = _folder / "events.jsonl";
        _events = options.eventsFile;
        stage::AnalyticsService::Configure(options);
    }
    void TearDown() override {
        stage::AnalyticsService::Shutdown();
        Constants::sCanUseAnalytics = false;
        GameFixture::TearDown();
    }
    // The start-up component's check, run through frames until it has answered.
    RemoteConfig* StartAnalytics() {
        auto* remote = stage::Object::Create("RemoteConfig")->AddComponent<RemoteConfig>();
        // Ends when analytics is on or when the status moves away from UNAVAILABLE_OTHER, so a
        // failed check does not use up all 2000 rounds. The sleep gives the check real time, which
        // stepping frames alone would not.
        for (int i = 0; i < 2000 && !Constants::sCanUseAnalytics; ++i) {
            stage::FrameLoop::Step(FRAME);
            if (remote->GetDependencyStatus() != stage::AnalyticsService::DependencyStatus::UNAVAILABLE_OTHER) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return remote;
    }
    std::vector<nlohmann::json> Sent() const {
        std::vector<nlohmann::json> out;
        // A file that does not exist reads as no lines, so the result is empty when nothing was
        // ever written.
        std::ifstream in(_events);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::string _events;
};

TEST_F(EventsLoggerTest, EventsBeforeTheServiceIsReadyAreDroppedAndLaterOnesCarryTheLanguage) {
    stage::Object::Create("ProgressManager")->AddComponent<ProgressManager>();
    MakePackagesController();
    // The stored "FR" comes out as a lower-case prefix. Package events also get the package's
    // "p1_", giving "fr_p1_episode_opened", while LogEvent adds the language alone.
    GamePreferences::Set(PrefKeys::LANGUAGE, std::string("FR"));
    EventsLogger::LogPackageEvent("episode_opened", "episode_name", EventsLogger::EpisodeName(3, 2));
    StartAnalytics();
    ASSERT_TRUE(Constants::sCanUseAnalytics);
    EXPECT_TRUE(Sent().empty()) << "nothing queued from before";

    EventsLogger::LogPackageEvent("episode_opened", "episode_name", EventsLogger::EpisodeName(3, 2));
    EventsLogger::LogEvent("episode_time_penalty_");
    EventsLogger::LogPackageEvent("episode_time_up_3_2", "items_remaining", int32_t(4));
    EventsLogger::LogPackageEvent("episode_pass_time3_2", "average_time", 41.5f);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0]["name"], "fr_p1_episode_opened");
    EXPECT_EQ(sent[0]["parameter"], "episode_name");
    EXPECT_EQ(sent[0]["value"], "ch_3_ep_2");
    EXPECT_EQ(sent[1]["name"], "fr_episode_time_penalty_");
    EXPECT_FALSE(sent[1].contains("parameter"));
    EXPECT_EQ(sent[2]["value"], 4);
    // 41.5 has an exact binary form, so the float survives the way through JSON to a double
    // unchanged.
    EXPECT_DOUBLE_EQ(sent[3]["value"].get<double>(), 41.5);
}

TEST_F(EventsLoggerTest, WithoutSavedProgressTheNameGoesUnchanged) {
    // No ProgressManager is created in this test, and so no language prefix appears.
    StartAnalytics();
    EventsLogger::LogEvent("rate_button_clicked");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["name"], "rate_button_clicked");
}

TEST_F(EventsLoggerTest, AFailedCheckIsLoggedAndNothingOfTheRunIsSent) {
    stage::AnalyticsService::Options options;
    // The parent folders do not exist, so the events file cannot be created. This must be
    // configured before StartAnalytics, which runs the check on it.
    options.eventsFile = _folder / "no/such/folder/events.jsonl";
    stage::AnalyticsService::Configure(options);
    stage::LogCapture log;
    RemoteConfig* remote = StartAnalytics();
    EXPECT_EQ(remote->GetDependencyStatus(), stage::AnalyticsService::DependencyStatus::UNAVAILABLE_STORAGE);
    EXPECT_FALSE(Constants::sCanUseAnalytics);
    EXPECT_TRUE(log.Contains("ANALYTICS", "UNAVAILABLE_STORAGE"));
    EventsLogger::LogEvent("rate_button_clicked");
    EXPECT_FALSE(std::ifstream(options.eventsFile).good());
}

TEST_F(EventsLoggerTest, TheTrailIsSentAtOneHundredCharactersWithItsFirstNinetyNine) {
    stage::Object::Create("ProgressManager")->AddComponent<ProgressManager>();
    StartAnalytics();
    // One row: the trail's length before the token, the token, and what should be sent.
    struct Case {
        size_t before;
        const char* token;
        std::string sent;  // the trail parameter; empty: nothing sent
    };
    const std::string ninetyNine(99, 'a');
    // The limit is tested on the length after appending: 98 + 2 and 99 + 1 both reach 100 and send
    // the first 99 characters, while 97 + 2 stays at 99 and sends nothing.
    const Case cases[] = {
        {98, PlayersTrail::LUPE_HINTS_BOUGHT, std::string(98, 'a') + "B"},  // the token's last letter is cut
        {99, PlayersTrail::ENERGY_FOR_AD, ninetyNine},                     // the "A" is dropped
        {97, PlayersTrail::COINS_PURCHASED, ""},                           // 99: not yet
    };
    for (const Case& c : cases) {
        // Each case gets a new file and a newly configured service, so Sent returns the events of
        // that case alone.
        std::remove(_events.c_str());
        stage::AnalyticsService::Shutdown();
        stage::AnalyticsService::Options options;
        options.eventsFile = _events;
        stage::AnalyticsService::Configure(options);
        // The check is awaited directly because the flag is still on from StartAnalytics; only the
        // reconfigured service has to become ready again.
        auto check = stage::AnalyticsService::CheckAndFixDependenciesAsync();
        while (!check->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

        GamePreferences::Set(PrefKeys::PLAYER_HISTORY, std::string(c.before, 'a'));
        PlayersTrail::Append(c.token);
        const auto sent = Sent();
        if (c.sent.empty()) {
            EXPECT_TRUE(sent.empty()) << c.before;
            EXPECT_EQ(PlayersTrail::Get().size(), c.before + std::string(c.token).size());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.before;
        EXPECT_EQ(sent[0]["name"], "en_players_trail");
        EXPECT_EQ(sent[0]["parameter"], "trail");
        EXPECT_EQ(sent[0]["value"], c.sent);
        EXPECT_EQ(PlayersTrail::Get(), "") << "the trail starts again";
    }
}

TEST_F(EventsLoggerTest, TheTrailKeepsGrowingAndIsStillClearedWhenAnalyticsIsAway) {
    // StartAnalytics is not called here. At 99 characters any token reaches the limit, so the
    // trail is cleared although no event goes out.
    GamePreferences::Set(PrefKeys::PLAYER_HISTORY, std::string(99, 'T'));
    PlayersTrail::Append(PlayersTrail::TIME_HINT_USED);
    EXPECT_EQ(PlayersTrail::Get(), "");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(EventsLoggerTest, EpisodeTokensUseTheChapterLetterAndChaptersPastZLeaveNone) {
    struct Case {
        int chapter;
        const char* completed;
        const char* failed;
    };
    // Chapter 0 gives "a" and 25 gives "z". Outside that range nothing is appended, not even the
    // "F" of a failed episode.
    const Case cases[] = {{0, "a", "Fa"}, {2, "c", "Fc"}, {25, "z", "Fz"}, {26, "", ""}, {40, "", ""}, {-1, "", ""}};
    for (const Case& c : cases) {
        // Starting from "H" tells a trail left alone from one that was cleared.
        GamePreferences::Set(PrefKeys::PLAYER_HISTORY, std::string("H"));
        PlayersTrail::EpisodeCompleted(c.chapter);
        EXPECT_EQ(PlayersTrail::Get(), std::string("H") + c.completed) << c.chapter;
        GamePreferences::Set(PrefKeys::PLAYER_HISTORY, std::string("H"));
        PlayersTrail::EpisodeFailed(c.chapter);
        EXPECT_EQ(PlayersTrail::Get(), std::string("H") + c.failed) << c.chapter;
    }
}

TEST_F(EventsLoggerTest, NamesAndValuesTakeUnderscoresForBlanks) {
    EXPECT_EQ(EventsLogger::WithUnderscores("closed umbrella 2"), "closed_umbrella_2");
    // Chapter comes first, then episode, both without padding.
    EXPECT_EQ(EventsLogger::EpisodeName(12, 0), "ch_12_ep_0");
}

}  // namespace
}  // namespace hog
