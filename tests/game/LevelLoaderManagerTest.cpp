/*
 * Drives one LevelLoaderManager frame by frame while recording fakes write every call they get
 * into a shared journal, so most checks compare lines of text in call order. The fixture writes
 * small scene files and steps one frame; Play() then stores progress, chooses a chapter, waits for
 * "Loading.Disable" and clears the journal. From there EpisodeCompleted() and AddAction() fill the
 * manager's action queue, and SetStatesToChapeters() replays it on the screens that exist. The
 * later tests follow the loading screen itself: its polling, its hold at full and what it waits
 * for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AnalyticsService.h"
#include <chrono>
#include <sstream>
#include <thread>
#include "game/flow/GamePreferences.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/analytics/Constants.h"
#include "game/flow/ProgressManager.h"
#include "support/FlowFakes.h"
#include "support/GameFixture.h"

namespace hog {
namespace {

using testing::Journal;

// The raw pointers are borrowed from components living on world objects and are not deleted here.
// A test that destroys the flow object must stop using manager, prefetcher, loader and screen from
// then on.
class LevelLoaderManagerTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The folder has to exist before WriteScene() runs, because an output stream creates a
        // file but not its directories.
        std::filesystem::create_directories(_folder / "scenes");
        for (const char* name : {"GamePlay", "PackagesScene", "MetaGame"}) WriteScene(name, 3);
        stage::SceneManager::SetScenesFolder(_folder / "scenes");
        // With three roots in a scene and one built per frame, a load is spread over several
        // frames and the tests can look at it half way.
        stage::SceneManager::SetRootsPerFrame(1);

        packages = MakePackagesController();
        stage::Object::Create("Progress")->AddComponent<ProgressManager>();
        stage::Object* flowObject = stage::Object::Create("Flow");
        manager = flowObject->AddComponent<LevelLoaderManager>();
        // The prefetcher and the loading screen share one journal, so their lines stand in the
        // order in which the calls were made.
        prefetcher = flowObject->AddComponent<testing::RecordingPrefetcher>(&journal);
        loader = flowObject->AddComponent<testing::FakeLoaderState>();
        screen = flowObject->AddComponent<testing::RecordingLoadingScreen>(&journal);
        // New components get one frame to start before a test touches them; the first test relies
        // on the same single frame for a fresh manager to pick up its stored chapter.
        StepFrames(1, FRAME);
    }
    void TearDown() override {
        // Ready checks are static and some tests install lambdas that capture their own locals by
        // reference. They are dropped before anything else here, so that none is called after
        // those locals are gone.
        LevelLoaderManager::SetReadyCheck("GamePlay", nullptr);
        LevelLoaderManager::SetReadyCheck("MetaGame", nullptr);
        stage::SceneManager::SetRootsPerFrame(4);
        stage::SceneManager::SetScenesFolder("assets/scenes");
        GameFixture::TearDown();
    }

    // Two roots give {"roots": [{"name": "Root 0"},{"name": "Root 1"}]}, the comma coming before
    // each root but the first. The stream is a temporary, so the file is flushed and closed when
    // the statement ends and can be loaded right after. An existing file of that name is
    // overwritten.
    void WriteScene(const std::string& name, int roots) {
        std::string json = R"({"roots": [)";
        for (int i = 0; i < roots; ++i) json += std::string(i ? "," : "") + R"({"name": "Root )" + std::to_string(i) + "\"}";
        std::ofstream(_folder / ("scenes/" + name + ".scene.json")) << json << "]}";
    }

    // Chooses a chapter whose reached episode is stored as given and waits for its scene.
    void Play(const std::shared_ptr<PackageInfo>& package, int chapter, int reachedEpisode) {
        // The order matters: the package and its stored episode must be in place before the
        // chapter is chosen, because the manager takes its episode number at that moment and does
        // not look at a later change.
        packages->SetPackageInfo(package);
        ProgressManager::SetReachedEpisodeNumber(chapter, reachedEpisode, package.get());
        manager->SetCurrChapterNumber(package.get(), chapter);
        // A failed assertion returns from this helper only; the calling test carries on, with the
        // journal not cleared.
        ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return Has("Loading.Disable"); }, 200, FRAME));
        // Without this the old "Loading.Disable" would satisfy the next wait at once, before its
        // scene had loaded.
        journal.lines.clear();
    }
    // Compares whole lines, arguments included: "Loading.Activate" does not match
    // "Loading.Activate GamePlay".
    bool Has(const std::string& line) const {
        return std::find(journal.lines.begin(), journal.lines.end(), line) != journal.lines.end();
    }

    // Divides the manager's intervals evenly: four frames make the 0.2 s poll and sixteen the 0.8
    // s hold, so the timing checks can use a tolerance of 1e-6.
    static constexpr float FRAME = 0.05f;
    Journal journal;
    PackagesController* packages = nullptr;
    LevelLoaderManager* manager = nullptr;
    testing::RecordingPrefetcher* prefetcher = nullptr;
    testing::FakeLoaderState* loader = nullptr;
    testing::RecordingLoadingScreen* screen = nullptr;
};

TEST_F(LevelLoaderManagerTest, StartsAtTheLastPlayedChapterAndSurvivesScenes) {
    EXPECT_EQ(LevelLoaderManager::Instance.Get(), manager);
    EXPECT_TRUE(manager->GetObject()->IsSurviving());
    // Held through a Ref because the manager is expected to remove a second instance; the Ref then
    // reads as null, where a raw pointer would dangle.
    const stage::Ref<LevelLoaderManager> duplicate(stage::Object::Create("Flow 2")->AddComponent<LevelLoaderManager>());
    StepFrames(2, FRAME);
    EXPECT_EQ(duplicate.Get(), nullptr);
    EXPECT_EQ(LevelLoaderManager::Instance.Get(), manager);

    // Both values are stored before the new manager exists, since it is expected to read them when
    // it starts.
    ProgressManager::SetLastPlayedChapterNumber(3);
    ProgressManager::SetReachedEpisodeNumber(3, 6);
    // The first manager must be gone before the next is created, or the newcomer would be removed
    // as a duplicate.
    stage::World::Destroy(manager->GetObject());
    StepFrames(1, FRAME);
    auto* fresh = stage::Object::Create("Flow 3")->AddComponent<LevelLoaderManager>();
    StepFrames(1, FRAME);
    EXPECT_EQ(fresh->GetChapterNumber(), 3);
    EXPECT_EQ(fresh->GetEpisodeNumber(), 6);
}

// All rows run on the same manager and the same store, so what one row writes is still there for
// the next. Each row therefore sets its own episode, clears the flags and compares the reached
// chapter with the value read just before.
TEST_F(LevelLoaderManagerTest, CompletedEpisodesAdvanceUnlockGiftAndPrefetchAsTheChapterRequires) {
    struct Case {
        const char* what;
        PackageType pack;
        int chapter;
        int reached;
        int expectedEpisode;
        int expectedReachedChapter;  // -1: untouched
        bool unlock;
        bool completed;
        std::vector<PlayersActions> queue;
        std::vector<std::string> prefetches;
    };
    const auto GIFT = PlayersActions::NEED_TO_GIVE_A_CHAPTER_GIFT;
    // In these rows chapter 0 stops at episode 2 and the others at 8. Reaching episode 5, or 2 in
    // chapter 0, opens the next chapter: chapter 3 at episode 4 moves to 5 and stores 4 as
    // reached. Part two's chapter 17 jumps from 0 or 4 straight to 8, opening nothing and giving
    // no gift. The seasonal package stores its next chapter but does not raise the unlock flag.
    const Case cases[] = {
        {"first episode of chapter 0", PackageType::PART_1, 0, 0, 1, -1, false, true, {}, {}},
        {"chapter 0 unlocks chapter 1", PackageType::PART_1, 0, 1, 2, 1, true, true, {}, {"Prefetch PART_1 1"}},
        {"chapter 0 at its cap", PackageType::PART_1, 0, 2, 2, -1, false, false, {}, {}},
        {"episode 4 unlocks the next", PackageType::PART_1, 3, 4, 5, 4, true, true, {}, {"Prefetch PART_1 4"}},
        {"next chapter already on device", PackageType::PART_1, 3, 2, 3, -1, false, true, {}, {}},
        {"next chapter not on device", PackageType::PART_1, 5, 2, 3, -1, false, true, {}, {"Prefetch PART_1 5"}},
        {"eighth episode gives a gift", PackageType::PART_1, 6, 7, 8, -1, false, true, {GIFT}, {}},
        {"a replay at the cap", PackageType::PART_1, 6, 8, 8, -1, false, false, {}, {}},
        {"part 2 chapter 4", PackageType::PART_2, 4, 4, 5, 5, true, true, {}, {"Prefetch PART_2 5"}},
        {"part 2 last chapter, first episode", PackageType::PART_2, 17, 0, 8, -1, false, true, {}, {"Prefetch PART_2 17"}},
        {"part 2 last chapter, unlock episode", PackageType::PART_2, 17, 4, 8, -1, false, true, {}, {"Prefetch PART_2 17"}},
        {"seasonal unlock episode", PackageType::CHRISTMAS, 2, 4, 5, 3, false, true, {}, {}},
        {"seasonal eighth episode", PackageType::CHRISTMAS, 2, 7, 8, -1, false, true, {GIFT}, {}},
        {"case unlock episode", PackageType::CASES, 1, 4, 5, 2, true, true, {}, {"Prefetch CASES 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<PackageInfo> package = packages->GetPackageInfoForType(c.pack);
        // Read before the episode completes, so that a row marked -1 can prove the stored chapter
        // did not move, whatever earlier rows left there.
        const int reachedChapterBefore = ProgressManager::GetReachedChapterNumber(package.get());
        loader->existingFolder = std::string(PackageTypeName(c.pack));
        // With 4 as the last chapter on the device, chapter 3 at episode 2 prefetches nothing
        // while chapter 5 asks for itself. An unlock asks for the newly opened chapter instead, so
        // chapter 3 at episode 4 prefetches 4 even though it is within that limit.
        loader->lastChapterOnDevice = 4;
        Play(package, c.chapter, c.reached);
        // These two calls clear the flags of the previous row. "chapter 0 at its cap" expects both
        // to be false right after a row that left both true.
        manager->ChapterUnlocked();
        manager->ResetEpisodeCompletedValue();
        stage::LogCapture quiet;

        manager->EpisodeCompleted();

        EXPECT_EQ(manager->GetEpisodeNumber(), c.expectedEpisode);
        // The manager's own number and the stored one are compared with the same value, as a
        // completed episode has to change both together.
        EXPECT_EQ(ProgressManager::GetReachedEpisodeNumber(c.chapter, package.get()), c.expectedEpisode);
        EXPECT_EQ(ProgressManager::GetReachedChapterNumber(package.get()),
                  c.expectedReachedChapter < 0 ? reachedChapterBefore : c.expectedReachedChapter);
        EXPECT_EQ(manager->NeedToUnlockChapter(), c.unlock);
        EXPECT_EQ(manager->IsEpisodeCompleted(), c.completed);
        EXPECT_EQ(manager->GetLastActions(), c.queue);
        // Play() left the journal empty, so comparing it whole also proves that a row with no
        // prefetches asked for none.
        EXPECT_EQ(journal.lines, c.prefetches);
        journal.lines.clear();
        stage::FrameLoop::RunUntil([] { return false; }, 1, FRAME);
        manager->SetStatesToChapeters(false);  // empties the queue for the next case
    }
}

// The manager still holds the 8 it took when the chapter was chosen, so the 3 stored afterwards
// has no influence: the cap keeps 8 and writes it back. The gift belongs to the step from 7 to 8
// and is not queued a second time.
TEST_F(LevelLoaderManagerTest, AReplayAtTheCapStillRewritesTheStoredEpisode) {
    Play(part1, 6, 8);
    ProgressManager::SetReachedEpisodeNumber(6, 3);
    manager->EpisodeCompleted();
    EXPECT_EQ(ProgressManager::GetReachedEpisodeNumber(6), 8);
    EXPECT_TRUE(manager->GetLastActions().empty());
}

TEST_F(LevelLoaderManagerTest, DaysToReachTheUnlockEpisodeAreReportedAndADamagedDateCostsOnlyTheReport) {
    // An unreadable first start date: the progress is still written.
    GamePreferences::Set(PrefKeys::FIRST_OPEN_DATE, "yesterday");
    Play(part1, 4, 4);
    // Capturing starts after Play(), so the message looked for can only come from
    // EpisodeCompleted().
    stage::LogCapture log;
    manager->EpisodeCompleted();
    // Episode 4 moves to 5, which also opens chapter 5. Both writes must happen although the date
    // on the way cannot be read.
    EXPECT_EQ(ProgressManager::GetReachedEpisodeNumber(4), 5);
    EXPECT_EQ(ProgressManager::GetReachedChapterNumber(), 5);
    EXPECT_TRUE(log.Contains("FLOW", "first start date is unreadable"));
}

TEST_F(LevelLoaderManagerTest, ReachingTheUnlockEpisodeOfAReportedChapterSendsTheDaysSinceTheFirstStart) {
    stage::AnalyticsService::Options options;
    options.eventsFile = _folder / "events.jsonl";
    stage::AnalyticsService::Configure(options);
    auto check = stage::AnalyticsService::CheckAndFixDependenciesAsync();
    // The service checks its storage off the main thread; frames carry its answer back.
    for (int i = 0; i < 2000 && !check->IsDone(); ++i) {
        // Bounded at 2000 rounds with a millisecond's sleep in each, so a check that never answers
        // ends in the failed assertion below and not in a hang.
        stage::FrameLoop::Step(FRAME);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(stage::AnalyticsService::IsReady());
    Constants::sCanUseAnalytics = true;

    const std::int64_t now = stage::DateTime::UNIX_EPOCH_TICKS + 1'700'000'000LL * stage::TimeSpan::TICKS_PER_SECOND;
    // A fixed clock makes the count of days independent of when the test runs and how long it
    // takes.
    stage::DateTime::SetUtcClock([now] { return now; });
    // Three days and one hour are 73 hours, which count as 3 whole days. The date is stored as
    // local time, so it has to be brought to the same zone as the clock before subtracting: on a
    // machine two hours ahead of UTC the bare difference would be 71 hours, only 2 days.
    const stage::DateTime firstStart =
        stage::DateTime(now - 3 * stage::TimeSpan::TICKS_PER_DAY - stage::TimeSpan::TICKS_PER_HOUR,
                        stage::DateTimeKind::UTC).ToLocalTime();
    GamePreferences::Set(PrefKeys::FIRST_OPEN_DATE, firstStart.ToBinaryString());

    Play(part1, 7, 4);  // reported chapter, reaches episode 5
    manager->EpisodeCompleted();
    Play(part1, 8, 4);  // not reported
    manager->EpisodeCompleted();
    Play(part1, 7, 5);  // reported chapter, but past episode 5
    manager->EpisodeCompleted();
    // Clock, service and flag are global and are put back for the tests that follow. The service
    // is shut down before its file is read.
    stage::DateTime::SetUtcClock(nullptr);
    stage::AnalyticsService::Shutdown();
    Constants::sCanUseAnalytics = false;

    std::ifstream file(options.eventsFile);
    std::stringstream text;
    text << file.rdbuf();
    const std::string events = text.str();
    EXPECT_NE(events.find("\"en_p1_days_to_pass_chapters_7\""), std::string::npos) << "with the language in front: " << events;
    EXPECT_NE(events.find("\"average_time\""), std::string::npos) << events;
    EXPECT_NE(events.find("\"value\":3"), std::string::npos) << events;
    EXPECT_EQ(events.find("days_to_pass_chapters_8"), std::string::npos) << events;
    // One newline means one event, so neither chapter 8 nor the step from episode 5 to 6 in
    // chapter 7 wrote anything.
    EXPECT_EQ(std::count(events.begin(), events.end(), '\n'), 1) << events;
}

TEST_F(LevelLoaderManagerTest, TheGiftComesFirstThenTheEpisodeEndsDialogsThenProgressAndClue) {
    Play(part1, 6, 7);
    // Stand-ins for the flow of the episode end: the completion, its own dialogs, then the
    // progress and clue once the clue dialog is closed.
    stage::Object::Create("List")->AddComponent<testing::RecordingGenerator>(&journal, "List");
    stage::Object::Create("Screen")->AddComponent<testing::RecordingPackagesScreen>(&journal);
    stage::Object::Create("Dialogs")->AddComponent<testing::RecordingDialogs>(&journal);
    // The step from episode 7 to 8 queues the gift, which puts it ahead of the three actions added
    // by hand below.
    manager->EpisodeCompleted();
    manager->AddAction(PlayersActions::NEED_TO_SHOW_RATE_DIALOG);
    manager->AddAction(PlayersActions::EPISODE_COMPLETED);
    manager->AddAction(PlayersActions::CLUE_FOUND);
    journal.lines.clear();
    stage::LogCapture quiet;

    // Passing true makes the list generate its chapters before the replay starts; the replays that
    // pass false expect no such line. The actions then run in the order they were queued, a
    // completed episode giving two lines: progress, then conversations.
    manager->SetStatesToChapeters(true);

    const std::vector<std::string> expected = {
        "List.GenerateChapters",  "Screen.AnimateChapterGift", "Dialogs.ShowRateDialog true",
        "List.AnimateProgress 6", "Screen.LoadConversations",  "List.AnimateClue 6",
    };
    EXPECT_EQ(journal.lines, expected);
    EXPECT_TRUE(manager->GetLastActions().empty());
}

TEST_F(LevelLoaderManagerTest, EveryQueuedActionReplaysAsItsPackageRequires) {
    struct Case {
        PackageType pack;
        PlayersActions action;
        std::vector<std::string> expected;
    };
    // Chapter 4 is used throughout. Part one animates entry 4, but part two and the cases animate
    // entry 3, one below the chapter number, and the seasonal package goes to its own item without
    // a number. Actions with an empty list, the unknown value 40 among them, must still leave the
    // queue.
    const Case cases[] = {
        {PackageType::PART_1, PlayersActions::EPISODE_COMPLETED, {"First.AnimateProgress 4", "Screen.LoadConversations"}},
        {PackageType::PART_2, PlayersActions::EPISODE_COMPLETED, {"First.AnimateProgress 3", "Screen.LoadConversations"}},
        {PackageType::CASES, PlayersActions::EPISODE_COMPLETED, {"First.AnimateProgress 3", "Screen.LoadConversations"}},
        {PackageType::CHRISTMAS, PlayersActions::EPISODE_COMPLETED, {"Seasonal.AnimateProgress", "Screen.LoadConversations"}},
        {PackageType::PART_1, PlayersActions::CLUE_FOUND, {"First.AnimateClue 4"}},
        {PackageType::PART_2, PlayersActions::CLUE_FOUND, {"First.AnimateClue 3"}},
        {PackageType::CHRISTMAS, PlayersActions::CLUE_FOUND, {"Seasonal.AnimateClue"}},
        {PackageType::PART_1, PlayersActions::EPISODE_FAILED, {}},
        {PackageType::PART_1, PlayersActions::PART_1_ENDED, {}},
        {PackageType::PART_2, PlayersActions::PART_2_ENDED, {}},
        {PackageType::PART_1, PlayersActions::NEED_TO_SHOW_RATE_DIALOG, {"Dialogs.ShowRateDialog true"}},
        {PackageType::PART_1, PlayersActions::NEED_TO_SHOW_FOLLOW_DIALOG, {"Dialogs.ShowFollowUsDialog true"}},
        {PackageType::PART_1, PlayersActions::NEED_TO_SHOW_CHRISTMAS_EVENT, {"Screen.StartChristmasEvent"}},
        {PackageType::PART_1, PlayersActions::NEED_TO_SHOW_METAGAME_TUTORIAL, {"Screen.StartMetaGameTutorial"}},
        {PackageType::CASES, PlayersActions::NEED_TO_GIVE_A_CHAPTER_GIFT, {"Screen.AnimateChapterGift"}},
        {PackageType::PART_1, static_cast<PlayersActions>(40), {}},
    };
    stage::Object* screenObject = stage::Object::Create("Screen");
    stage::World::MarkSurviving(screenObject);  // stays while the episode scene comes and goes
    screenObject->AddComponent<testing::RecordingGenerator>(&journal, "First");
    // A second generator is present to show that only the first one is animated: no expected line
    // starts with "Second".
    screenObject->AddComponent<testing::RecordingGenerator>(&journal, "Second");
    screenObject->AddComponent<testing::RecordingSeasonalItem>(&journal);
    screenObject->AddComponent<testing::RecordingPackagesScreen>(&journal);
    screenObject->AddComponent<testing::RecordingDialogs>(&journal);
    stage::LogCapture quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        // The package is made current first, since the chapter is chosen below with nullptr for
        // its package.
        packages->SetPackageInfo(packages->GetPackageInfoForType(c.pack));
        ProgressManager::SetLastPlayedChapterNumber(4);
        manager->SetCurrChapterNumber(nullptr, 4);
        ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return Has("Loading.Disable"); }, 200, FRAME));
        // Queued only after the load has finished, because loading the episode scene empties the
        // queue.
        manager->AddAction(c.action);
        // Removes the loading lines, leaving just the replay to compare, and keeps the next row
        // from finding an old "Loading.Disable".
        journal.lines.clear();
        manager->SetStatesToChapeters(false);
        EXPECT_EQ(journal.lines, c.expected);
        EXPECT_TRUE(manager->GetLastActions().empty());
    }
}

TEST_F(LevelLoaderManagerTest, ActionsQueuedDuringTheReplayAreReplayedTooAndMissingScreensAreSkipped) {
    // Nothing to replay on: every action is skipped without harm.
    manager->AddAction(PlayersActions::EPISODE_COMPLETED);
    manager->AddAction(PlayersActions::NEED_TO_SHOW_RATE_DIALOG);
    {
        stage::LogCapture quiet;
        manager->SetStatesToChapeters(true);
    }
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_TRUE(manager->GetLastActions().empty());

    auto* screenComponent = stage::Object::Create("Screen")->AddComponent<testing::RecordingPackagesScreen>(&journal);
    stage::Object::Create("Dialogs")->AddComponent<testing::RecordingDialogs>(&journal);
    bool queued = false;
    // Adds an action while the replay is running. The flag limits it to one addition, so the
    // callback cannot keep the queue filled for ever.
    screenComponent->onLoadConversations = [&] {
        if (queued) return;
        queued = true;
        manager->AddAction(PlayersActions::NEED_TO_SHOW_FOLLOW_DIALOG);
    };
    manager->AddAction(PlayersActions::EPISODE_COMPLETED);
    stage::LogCapture quiet;
    manager->SetStatesToChapeters(false);
    // The follow dialog was queued in the middle of the replay and still appears in the same call,
    // so the replay must go on until the queue is empty and not stop at its starting length. No
    // chapter list exists here, yet the completed episode still loads the conversations.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Screen.LoadConversations", "Dialogs.ShowFollowUsDialog true"}));
}

TEST_F(LevelLoaderManagerTest, LoadingTheEpisodeDropsTheQueueAndThePackagesSceneSetsTheMenu) {
    // Queued before the episode is chosen, so that the load has something to drop.
    manager->AddAction(PlayersActions::CLUE_FOUND);
    Play(part1, 2, 0);
    EXPECT_TRUE(manager->GetLastActions().empty());

    manager->AddAction(PlayersActions::CLUE_FOUND);
    // The menu lives in the packages scene; here a surviving stand-in plays its part.
    stage::Object* menuObject = stage::Object::Create("Menu");
    menuObject->AddComponent<testing::RecordingMainMenu>(&journal);
    stage::World::MarkSurviving(menuObject);
    // The journal was cleared at the end of Play(), so the wait below can only end with this
    // load's own "Loading.Disable".
    manager->LoadPackagesScreen();
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return Has("Loading.Disable"); }, 200, FRAME));
    EXPECT_TRUE(Has("Menu.SetStates"));
    EXPECT_EQ(manager->GetLastActions().size(), 1u) << "kept for the packages screen's replay";
    EXPECT_EQ(stage::SceneManager::CurrentSceneName(), "PackagesScene");
}

TEST_F(LevelLoaderManagerTest, LoadingPollsEveryFifthOfASecondHoldsAtFullAndWaitsForTheLateController) {
    // Replaces the fixture's file of three roots. Twelve roots at one per frame take about 0.6 s,
    // long enough for several polls before the bar is full.
    WriteScene("GamePlay", 12);  // several frames of building
    bool controllerReady = false;
    // Captures a local by reference, so the manager sees the change made further down; TearDown()
    // removes the check before any other clean-up.
    LevelLoaderManager::SetReadyCheck("GamePlay", [&] { return controllerReady; });
    const double start = stage::Time::TimeSinceStart();

    manager->SetCurrChapterNumber(nullptr, 0);
    ASSERT_FALSE(journal.lines.empty());
    EXPECT_EQ(journal.lines.front(), "Loading.Activate GamePlay") << "shown in the caller's frame";

    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return Has("Loading.Downloading"); }, 400, FRAME));
    // The bar follows the load every 0.2 s, then sits at 1.
    ASSERT_GE(screen->fills.size(), 3u);
    // Stops short of the last fill, which is checked on its own below. The assertion above
    // guarantees three entries, so size() - 2 stays in range there.
    for (size_t i = 1; i + 1 < screen->fills.size(); ++i) {
        EXPECT_NEAR(screen->fills[i].time - screen->fills[i - 1].time, 0.2, 1e-6);
        EXPECT_LE(screen->fills[i].percent, 1.f);
        EXPECT_GE(screen->fills[i].percent, screen->fills[i - 1].percent);
    }
    const auto& full = screen->fills.back();
    EXPECT_FLOAT_EQ(full.percent, 1.f);
    EXPECT_NEAR(full.time - screen->fills[screen->fills.size() - 2].time, 0.2, 1e-6);
    EXPECT_EQ(stage::SceneManager::CurrentSceneName(), "GamePlay");
    // The download view comes after the 0.8 s hold, while the controller is not ready.
    EXPECT_NEAR(screen->times.back() - full.time, 0.8, 1e-6);
    // Fails if the bar was already full at the first poll, which would mean the load was never
    // seen in progress.
    EXPECT_GT(full.time - start, 0.2);

    // Not ready: the download view is asked for on every frame.
    const size_t before = journal.lines.size();
    StepFrames(5, FRAME);
    EXPECT_EQ(journal.lines.size(), before + 5);
    EXPECT_FALSE(Has("Loading.Disable"));

    controllerReady = true;
    StepFrames(2, FRAME);
    // Being the last line, it also shows that no further request for the download view follows
    // once the controller is ready.
    EXPECT_EQ(journal.lines.back(), "Loading.Disable");
}

TEST_F(LevelLoaderManagerTest, AfterALoadFromTheDeviceTheScreenWaitsForTheLoaderInsteadOfTheDownloadView) {
    bool ready = false;
    LevelLoaderManager::SetReadyCheck("MetaGame", [&] { return ready; });
    // Both loader flags are set before the screen is shown. loadedLocally keeps the download view
    // away, and downloading keeps the screen up.
    loader->loadedLocally = true;
    loader->downloading = true;
    manager->ShowMetaLoadingScreen();
    EXPECT_EQ(journal.lines, std::vector<std::string>{"Loading.Activate MetaGame"}) << "no scene is loaded";
    // During these frames the ready check and the loader both hold the screen: it must neither
    // close nor switch to the download view.
    StepFrames(5, FRAME);
    EXPECT_FALSE(Has("Loading.Downloading"));
    EXPECT_FALSE(Has("Loading.Disable"));
    ready = true;
    loader->downloading = false;
    StepFrames(3, FRAME);
    EXPECT_TRUE(Has("Loading.Disable"));
    EXPECT_FALSE(Has("Loading.Downloading"));
    EXPECT_EQ(stage::SceneManager::CurrentSceneName(), "");
}

// No file of that name is in the scenes folder. The wait for "Loading.Disable" shows that a failed
// load still ends the loading screen, which would otherwise cover the game for good.
TEST_F(LevelLoaderManagerTest, AMissingSceneTakesTheLoadingScreenDown) {
    stage::LogCapture log;
    manager->LoadScene("Nowhere", false);
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return Has("Loading.Disable"); }, 50, FRAME));
    EXPECT_TRUE(log.Contains("FLOW", "did not load"));
}

}  // namespace
}  // namespace hog
