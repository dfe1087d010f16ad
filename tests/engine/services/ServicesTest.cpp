/*
 * Drives the analytics, localization and addressing services through simulated frames and checks
 * what they write, upload and report. A test configures or initialises a service, then steps
 * FrameLoop until the condition it waits for holds. The upload tests run a real HTTP server on a
 * second thread and poll a WebClient from a frame hook, so an event goes from LogEvent into the
 * local file and, in batches, into the collector's bodies. The services are static, so the fixture
 * shuts down or resets them after each test to keep state from leaking into the next.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <httplib.h>

#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/WebClient.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/AssetAddressing.h"
#include "engine/services/Localization.h"
#include "support/EngineFixture.h"
#include "support/TemporaryFolder.h"

using namespace stage;
using Status = AnalyticsService::DependencyStatus;

namespace {

// A last piece without a newline still counts as a line here, so a half-written tail would show up
// in the size. A file that cannot be opened gives an empty vector.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// An analytics collector on 127.0.0.1 that can be told to fail.
class Collector {
public:
    // The port must be bound before Address() is of use, and the system picks a free one. The
    // constructor returns only once the server is running, so no test can send a request too
    // early.
    Collector() {
        _server.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on a server thread. Waiting on the condition variable gives the
            // mutex back, so the test can still call Hold or Received while a request hangs here.
            std::unique_lock lock(mutex);
            // A slow collector: the answer waits until the test lets it go.
            released.wait(lock, [this] { return !holding; });
            // This is read after the wait, so a value set while the request was held decides its
            // answer. A refused request leaves bodies untouched, and Received() therefore counts
            // accepted events only.
            if (failing) {
                res.status = 503;
                return;
            }
            bodies.push_back(req.body);
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Collector() {
        // A handler still waiting to be released would keep the server thread from finishing, and
        // the join below would hang.
        Hold(false);
        _server.stop();
        _thread.join();
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(_port) + "/collect"; }
    // Counts newlines, not requests, because a body carries one event per line: a batch of 5 adds
    // 5. It locks the mutex itself, so a caller must not already hold it.
    size_t Received() {
        std::lock_guard lock(mutex);
        size_t lines = 0;
        for (const auto& b : bodies) lines += size_t(std::count(b.begin(), b.end(), '\n'));
        return lines;
    }

    void Hold(bool hold) {
        {
            // The flag changes under the mutex so that a handler cannot miss the change between
            // testing its predicate and falling asleep.
            std::lock_guard lock(mutex);
            holding = hold;
        }
        released.notify_all();
    }

    // Guards holding, failing and bodies, which the server thread and the test share. Tests lock
    // it directly when they set failing or read bodies.
    std::mutex mutex;
    std::condition_variable released;
    bool holding = false;
    bool failing = false;
    // Bodies of the accepted uploads, in the order they were handled.
    std::vector<std::string> bodies;

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

}  // namespace

class Services : public stage::testing::EngineFixture {
protected:
    // The services are released first and the base fixture last, so they never outlive what the
    // base class set up.
    void TearDown() override {
        AnalyticsService::Shutdown();
        Localization::Reset();
        AssetAddressing::Reset();
        EngineFixture::TearDown();
    }
    // Steps frames (with a little real time for the network) until the condition holds.
    static bool FramesUntil(const std::function<bool()>& condition, int frames = 2000) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            FrameLoop::Step(0.1f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }
    TemporaryFolder temp;
};

TEST_F(Services, AnalyticsIsReadyOnlyAfterItsCheckAndWritesOneLinePerEvent) {
    AnalyticsService::Options options;
    options.eventsFile = temp / "events.jsonl";
    AnalyticsService::Configure(options);
    // This event comes before the check has run and is dropped, not queued: the file later holds
    // only the four that follow.
    AnalyticsService::LogEvent("too_early");
    EXPECT_FALSE(AnalyticsService::IsReady());

    auto check = AnalyticsService::CheckAndFixDependenciesAsync();
    ASSERT_TRUE(FramesUntil([&] { return check->IsDone(); }));
    EXPECT_EQ(check->Result(), Status::AVAILABLE);
    EXPECT_TRUE(AnalyticsService::IsReady());

    // These cover a text, an integer, a floating-point and a missing parameter. Text must be
    // written in quotes and numbers without them.
    AnalyticsService::LogEvent("en_episode_opened", "episode_name", std::string_view("ch_0_ep_1"));
    AnalyticsService::LogEvent("en_episode_time_up_0_1", "items_remaining", int32_t(3));
    AnalyticsService::LogEvent("en_hint_highlight_used_remaining_time", "average_time", 41.5);
    AnalyticsService::LogEvent("en_episode_time_penalty_");
    const auto lines = Lines(options.eventsFile);
    ASSERT_EQ(lines.size(), 4u) << "nothing of the event sent before the service was ready";
    EXPECT_NE(lines[0].find("\"value\":\"ch_0_ep_1\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"value\":3"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\"value\":41.5"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3].find("parameter"), std::string::npos) << lines[3];
}

TEST_F(Services, AnalyticsCheckFailsWhereEventsCannotBeKept) {
    AnalyticsService::Options options;
    // The folders in this path do not exist, and the check has to report that as a storage failure
    // instead of creating them.
    options.eventsFile = temp / "no/such/folder/events.jsonl";
    AnalyticsService::Configure(options);
    auto check = AnalyticsService::CheckAndFixDependenciesAsync();
    ASSERT_TRUE(FramesUntil([&] { return check->IsDone(); }));
    EXPECT_EQ(check->Result(), Status::UNAVAILABLE_STORAGE);
    EXPECT_STREQ(AnalyticsService::StatusName(check->Result()), "UNAVAILABLE_STORAGE");
    EXPECT_FALSE(AnalyticsService::IsReady());
}

TEST_F(Services, AnalyticsUploadsInBatchesAndKeepsEveryEventWhileTheCollectorIsDown) {
    Collector collector;
    WebClient web;
    // The client is polled once per frame, so stepping frames is what moves an upload along.
    FrameLoop::AddHook(FramePhase::PLATFORM_EVENTS, [&] { web.Poll(); });
    AnalyticsService::Options options;
    options.eventsFile = temp / "events.jsonl";
    options.collectorAddress = collector.Address();
    options.web = &web;
    options.uploadBatch = 5;
    AnalyticsService::Configure(options);
    auto check = AnalyticsService::CheckAndFixDependenciesAsync();
    ASSERT_TRUE(FramesUntil([&] { return check->IsDone(); }));

    {
        std::lock_guard lock(collector.mutex);
        collector.failing = true;
    }
    LogCapture quiet;
    for (int i = 0; i < 12; ++i) AnalyticsService::LogEvent("event_" + std::to_string(i));
    // Exactly 50 frames pass, enough for at least one upload to be refused and reported.
    FramesUntil([] { return false; }, 50);
    EXPECT_TRUE(quiet.Contains("ANALYTICS", "upload failed"));
    EXPECT_EQ(collector.Received(), 0u);
    EXPECT_EQ(AnalyticsService::PendingUploads(), 12u) << "a collector that is away loses nothing";

    {
        std::lock_guard lock(collector.mutex);
        collector.failing = false;
    }
    ASSERT_TRUE(FramesUntil([&] { return AnalyticsService::PendingUploads() == 0; }));
    EXPECT_EQ(collector.Received(), 12u) << "every event is delivered once the collector is back";
    {
        std::lock_guard lock(collector.mutex);
        // Twelve events make batches of 5, 5 and 2. The refused attempts are not among them, since
        // the handler stores nothing when it answers 503.
        EXPECT_EQ(collector.bodies.size(), 3u) << "in batches of at most 5";
        EXPECT_NE(collector.bodies.front().find("event_0"), std::string::npos);
        EXPECT_NE(collector.bodies.back().find("event_11"), std::string::npos);
    }
    EXPECT_EQ(Lines(options.eventsFile).size(), 12u) << "the local record keeps them all";
}

TEST_F(Services, ASlowCollectorNeverHoldsUpAFrameAndStillGetsEverything) {
    Collector collector;
    // Set before any event is logged, so the very first upload already gets stuck in the handler.
    collector.Hold(true);
    WebClient web;
    FrameLoop::AddHook(FramePhase::PLATFORM_EVENTS, [&] { web.Poll(); });
    AnalyticsService::Options options;
    options.eventsFile = temp / "events.jsonl";
    options.collectorAddress = collector.Address();
    options.web = &web;
    options.uploadBatch = 3;
    AnalyticsService::Configure(options);
    auto check = AnalyticsService::CheckAndFixDependenciesAsync();
    ASSERT_TRUE(FramesUntil([&] { return check->IsDone(); }));
    for (int i = 0; i < 7; ++i) AnalyticsService::LogEvent("slow_" + std::to_string(i));
    // The collector sits on its first answer: frames go on, and events logged meanwhile wait.
    const uint64_t before = Time::FrameCount();
    FramesUntil([] { return false; }, 100);
    // A step that waited for the answer would stall, because the collector gives none until
    // Hold(false) below.
    EXPECT_EQ(Time::FrameCount() - before, 100u);
    AnalyticsService::LogEvent("while_waiting");
    // Seven events plus this one: a batch on its way still counts as pending until it has been
    // answered.
    EXPECT_EQ(AnalyticsService::PendingUploads(), 8u);
    EXPECT_EQ(collector.Received(), 0u);
    collector.Hold(false);
    ASSERT_TRUE(FramesUntil([&] { return AnalyticsService::PendingUploads() == 0; }));
    EXPECT_EQ(collector.Received(), 8u);
}

// Plays three runs in one process. Shutdown followed by Configure on the same file acts as the
// restart, so whatever is pending has to be recovered from disk.
TEST_F(Services, AnalyticsEventsNotYetUploadedSurviveAKillAndGoOutInTheNextRun) {
    Collector collector;
    {
        std::lock_guard lock(collector.mutex);
        collector.failing = true;
    }
    WebClient web;
    FrameLoop::AddHook(FramePhase::PLATFORM_EVENTS, [&] { web.Poll(); });
    AnalyticsService::Options options;
    options.eventsFile = temp / "events.jsonl";
    options.collectorAddress = collector.Address();
    options.web = &web;
    options.uploadBatch = 4;
    AnalyticsService::Configure(options);
    auto check = AnalyticsService::CheckAndFixDependenciesAsync();
    ASSERT_TRUE(FramesUntil([&] { return check->IsDone(); }));
    LogCapture quiet;
    for (int i = 0; i < 6; ++i) AnalyticsService::LogEvent("first_run_" + std::to_string(i));
    FramesUntil([] { return false; }, 20);
    // Killed in the middle of writing a line: the file ends with half an event.
    AnalyticsService::Shutdown();
    // The text has no closing quote and no newline. The temporary stream closes at the end of the
    // statement, so the fragment is on disk before Configure reads the file.
    std::ofstream(options.eventsFile, std::ios::app) << "{\"name\":\"cut_sh";

    {
        std::lock_guard lock(collector.mutex);
        collector.failing = false;
    }
    AnalyticsService::Configure(options);
    // The six whole lines are recovered, while the fragment is reported in the log and not
    // counted.
    EXPECT_EQ(AnalyticsService::PendingUploads(), 6u);
    EXPECT_TRUE(quiet.Contains("ANALYTICS", "unfinished event line"));
    check = AnalyticsService::CheckAndFixDependenciesAsync();
    ASSERT_TRUE(FramesUntil([&] { return check->IsDone(); }));
    AnalyticsService::LogEvent("second_run");
    ASSERT_TRUE(FramesUntil([&] { return AnalyticsService::PendingUploads() == 0; }));
    EXPECT_EQ(collector.Received(), 7u);
    const auto lines = Lines(options.eventsFile);
    // Six events of the first run and one of the second: the fragment must not remain as an eighth
    // line.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_NE(lines.back().find("second_run"), std::string::npos) << "the new event is a line of its own";

    // Nothing is sent twice by a third run.
    AnalyticsService::Shutdown();
    AnalyticsService::Configure(options);
    // The seven lines are still in the file, so the progress of the uploads must itself have
    // survived the restart.
    EXPECT_EQ(AnalyticsService::PendingUploads(), 0u);
}

TEST_F(Services, LocaleSelectionWaitsForInitialisationAndTellsListeners) {
    auto init = Localization::Initialize({"en", "fr", "it", "es", "de", "ru", "pt", "ko", "ja", "zh"});
    // Initialisation finishes on a frame step and not inside the call, so a caller has to wait for
    // it.
    EXPECT_FALSE(init->IsDone());
    FrameLoop::Step(0.1f);
    EXPECT_TRUE(Localization::IsInitialized());
    std::vector<std::string> heard;
    Localization::AddLocaleChangedListener([&](const std::string& code) { heard.push_back(code); });
    // Indexes count from 0, so 5 is "ru". Choosing it again succeeds but changes nothing, and the
    // listener hears it once.
    EXPECT_TRUE(Localization::SelectLocale(5));
    EXPECT_TRUE(Localization::SelectLocale(5));
    LogCapture log;
    // Ten locales have indexes 0 to 9, so 10 is the first one out of range. It is refused and
    // logged, and the selection stays as it was.
    EXPECT_FALSE(Localization::SelectLocale(10));
    EXPECT_EQ(Localization::SelectedCode(), "ru");
    EXPECT_EQ(heard, (std::vector<std::string>{"ru"})) << "listeners hear changes only";
    EXPECT_TRUE(log.Contains("LOCALE"));
}

TEST_F(Services, AddressingInitialisationIsAwaitable) {
    Object* host = Object::Create("Dialogs");
    struct Host : Component {};
    auto* h = host->AddComponent<Host>();
    bool ready = false;
    // The coroutine reaches ready through this closure and does not own it, so the closure must
    // stay alive in a named variable until the routine has finished.
    auto body = [&]() -> Routine {
        co_await AssetAddressing::InitializeAsync();
        ready = AssetAddressing::IsInitialized();
    };
    h->StartRoutine(body());
    StepFrames(2);
    EXPECT_TRUE(ready);
}
