/*
 * Plays one episode in the booted game and checks which events arrive at a collector listening on
 * the same machine. The collector's address is put into the settings before the game boots. After
 * the episode the test flushes the service, steps frames until no upload is pending, and only then
 * counts the names in the collector's output file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/Settings.h"
#include "engine/services/AnalyticsService.h"
#include "game/analytics/Constants.h"
#include "game/support/BootedGame.h"
#include "tools/collect/EventCollector.h"

namespace hog {
namespace {

// A whole episode played on a Japanese system while the loopback collector listens: the
// events reach it over the game's web client with their exact names.
class EventsToCollector : public testing::BootedGame {
protected:
    void SetUp() override {
        BootedGame::SetUp();
        tools::EventCollector::Options options;
        options.output = _folder / "collected.jsonl";
        collector = std::make_unique<tools::EventCollector>(options);
        ASSERT_TRUE(collector->Start());
        stage::Settings::OverrideString("analyticsCollectorAddress", collector->Address());
    }
    void TearDown() override {
        // The collector goes last, once the runtime and the game have stopped, so nothing still
        // running sends to a listener that is gone.
        stage::Runtime::Stop();
        BootedGame::TearDown();
        collector.reset();
    }

    std::unique_ptr<tools::EventCollector> collector;
};

TEST_F(EventsToCollector, AnEpisodePlayedToTheEndSendsItsEventsWithTheLanguageAndPackageInFront) {
    stage::LogCapture quiet;
    // The system locale is what puts "ja_" in front of the event names below.
    ASSERT_TRUE(BootToPackages("ja_JP.UTF-8"));
    stage::Runtime::Start({_folder.Path(), true, false});
    ASSERT_TRUE(Constants::sCanUseAnalytics) << "the start-up scene ran the readiness check";
    ASSERT_TRUE(OpenChapterOne());
    GameController& game = *GameController::Instance;
    // Three taps on one spot cost a single penalty: exactly one penalty event is expected below.
    for (int i = 0; i < 3; ++i) TapWorld({0.05f, -2.6f, 0});
    stage::FrameLoop::Advance(1, FRAME);
    // The number of finds is kept because one collected event must arrive for each.
    const int found = FindEveryWord(game);
    ASSERT_TRUE(game.GetGameStatus()) << found << " finds";
    // The episode's end conversation comes before the victory and its events.
    stage::FrameLoop::RunUntil([] { return DialogSystemController::isConversationShows; }, int(4 / FRAME), FRAME);
    PressThroughConversation();
    stage::FrameLoop::Advance(1, FRAME);

    stage::AnalyticsService::Flush();
    // Uploads need both frames and real time, so each round steps once and sleeps 1 ms, for at
    // most 3000 rounds.
    for (int i = 0; i < 3000 && stage::AnalyticsService::PendingUploads() > 0; ++i) {
        stage::FrameLoop::Step(FRAME);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(stage::AnalyticsService::PendingUploads(), 0u);
    const std::vector<std::string> names = tools::EventCollector::ReadNames(_folder / "collected.jsonl");
    auto count = [&](const std::string& name) { return std::count(names.begin(), names.end(), name); };
    EXPECT_EQ(count("ja_part1_episode_opened"), 1);
    EXPECT_EQ(count("ja_episode_time_penalty_"), 1);
    EXPECT_EQ(count("ja_part1_item_position_collected"), found);
    EXPECT_GE(count("ja_part1_item_position_shown"), 4);
    EXPECT_EQ(count("ja_part1_episode_all_words_are_found"), 1);
    EXPECT_EQ(count("ja_part1_episode_passed"), 1);
    EXPECT_EQ(count("ja_part1_episode_pass_time1_0"), 1);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    for (const std::string& name : names) EXPECT_EQ(name.rfind("ja_", 0), 0u) << name;
    EXPECT_EQ(collector->EventCount(), names.size());
}

}  // namespace
}  // namespace hog
