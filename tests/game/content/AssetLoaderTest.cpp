/*
 * Exercises the chapter loader from request to loaded scene object, against local servers and a
 * cache in the test's folder. SetUp packs two chapters, starts the servers, and creates the
 * loader, the catalogue and the warning dialog. Tests ask the catalogue for content, then step
 * frames until the loader's count of ended requests has risen; a request also ends when it fails,
 * so success is checked separately through the loaded chapter, the dialog and the cache file. A
 * derived fixture repeats the main cases against nginx. The download and error flags are static
 * and outlive a test unless TearDown resets them.
 */
#include "game/content/AssetLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/assets/pack/PackedFile.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Runtime.h"
#include "engine/services/AnalyticsService.h"
#include "game/analytics/Constants.h"
#include "game/content/DownloadableContentController.h"
#include "game/content/LoadingTexts.h"
#include "game/content/WarningDialogsController.h"
#include "game/flow/ProgressManager.h"
#include "game/support/GameFixture.h"
#include "integration/NginxServer.h"
#include "tools/pack/ChapterPacker.h"
#include "tools/serve/ContentServer.h"

namespace hog {
namespace {

namespace fs = std::filesystem;
using tools::ContentServer;
using Fault = ContentServer::Fault;

constexpr float FRAME = 1.0f / 60;

// The real loader, catalogue and warning dialog over two real loopback servers: one with the
// packed test chapters (its fault switches stage what a bad server or network does) and one
// answering the connectivity probe. Frames are stepped at 60 per second while the servers'
// threads answer.
class AssetLoaderTest : public testing::GameFixture {
public:
    // The defaults describe a server without faults. The substitute is a path below the root, used
    // with Fault::SUBSTITUTE to answer with a different file.
    static ContentServer::Options Serving(const std::string& root, Fault fault = Fault::NONE, std::string substitute = {}) {
        ContentServer::Options options;
        options.root = root;
        options.fault = fault;
        options.substitute = std::move(substitute);
        return options;
    }

    void SetUp() override {
        GameFixture::SetUp();
        stage::Runtime::Start({_folder.Path(), true, false});
        // The packed files go into the folder that the catalogue's link names further down.
        const fs::path files = fs::path(_folder / "server") / "downloadable_files_v1";
        for (const char* chapter : {"part_1_chapter_4", "part_1_chapter_5"}) {
            tools::ChapterPacker::Request request;
            request.source = stage::testing::SourceDir() + "/tests/data/downloadable/" + chapter;
            request.outFolder = files;
            request.resourceRoots = {stage::testing::SourceDir() + "/assets/resources"};
            // Packing is done anew for each test, which is why tests may rename or hide the
            // server's files.
            const auto result = tools::ChapterPacker::Pack(request);
            ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());
        }
        fs::create_directories(_folder / "probe");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the probe server starts.
        std::ofstream(_folder / "probe/ping") << "ok\n";

        server = std::make_unique<ContentServer>(Serving(_folder / "server"));
        probe = std::make_unique<ContentServer>(Serving(_folder / "probe"));
        ASSERT_TRUE(server->Start());
        ASSERT_TRUE(probe->Start());
        stage::Settings::OverrideString("connectivityProbeAddress", probe->BaseAddress() + "ping");

        stage::AnalyticsService::Options analytics;
        analytics.eventsFile = _folder / "events.jsonl";
        stage::AnalyticsService::Configure(analytics);
        // The service is started directly, without the game's start-up component, so the flag that
        // lets events through has to be set by hand afterwards.
        auto check = stage::AnalyticsService::CheckAndFixDependenciesAsync();
        RunUntil([&] { return check->IsDone(); });
        // As the analytics start-up does once the service answers.
        Constants::sCanUseAnalytics = true;

        stage::Object::Create("Progress")->AddComponent<ProgressManager>();
        auto* packages = MakePackagesController();
        // Seven chapters in this part: the address test relies on it when it asks for chapter 7
        // and expects the second part.
        part1 = MakePackage(PackageType::PART_1, "p1_", 0, 7);
        packages->SetPackages(part1, part2, christmas, cases);
        loader = stage::Object::Create("AssetLoader")->AddComponent<AssetLoader>();
        catalogue = stage::Object::Create("Downloads")->AddComponent<DownloadableContentController>();
        // File names are appended to this link as they are, so the closing slash is needed.
        catalogue->SetChapterContentLink(server->BaseAddress() + "downloadable_files_v1/");
        stage::Resources::Instantiate("Loading/WarningDialog");
        // Two frames let the new components start before the dialog's instance is checked.
        StepFrames(2, FRAME);
        ASSERT_NE(WarningDialogsController::Instance.Get(), nullptr);
    }
    void TearDown() override {
        stage::AnalyticsService::Shutdown();
        GameFixture::TearDown();
        server.reset();
        probe.reset();
        stage::Runtime::Stop();
        // Several tests end behind a warning with these static flags still set; left alone, they
        // would make the next test begin in mid-download or in error.
        AssetLoader::sIsDownloading = false;
        WarningDialogsController::sThereIsAnError = false;
    }

    // Frames at 60 per second, with real time passing for the network, until the condition
    // holds (or a generous bound).
    static bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        // The condition is tested before the first frame, so one that already holds costs nothing.
        // With 2 ms of sleep a round, 3000 rounds are at least 6 s of real time and 50 s of game
        // time.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            stage::FrameLoop::Step(FRAME);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    bool RunUntilEnded(int requests) {
        // The count runs over the loader's whole life, so callers pass a total and not the number
        // of new requests.
        return RunUntil([&] { return loader->GetRequestsEnded() >= requests; });
    }

    static WarningDialogsController& Dialog() { return *WarningDialogsController::Instance.Get(); }
    static std::string CacheFile() { return AssetLoader::CachePath("PART_1", "Chapter_4"); }
    std::string ServerFile(const std::string& name) const {
        return (fs::path(_folder / "server") / "downloadable_files_v1" / name).string();
    }
    std::string Events() const {
        // Without the flush, events still held by the service would be missing from the file. The
        // raw text is returned, so tests search for names with their JSON quotes, which keeps a
        // longer name from matching.
        stage::AnalyticsService::Flush();
        std::ifstream file(_folder / "events.jsonl");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // The cache file opens as a whole packed file holding the chapter.
    static bool CacheHoldsChapter() {
        // Open gives null for a file it cannot read as a whole, so that is tested before the
        // entry.
        const auto file = stage::PackedFile::Open(CacheFile());
        return file && file->HasEntry("Chapter_4.template.json");
    }
    // Starts chapter 4 as the episode scene does and waits for the request to end.
    bool PlayChapter4() {
        // The count is taken before the request is made. False means the catalogue declined or
        // time ran out; true means only that the request ended, perhaps with a warning.
        const int ended = loader->GetRequestsEnded();
        if (!catalogue->LoadChapter(PackageType::PART_1, 4, false)) return false;
        return RunUntilEnded(ended + 1);
    }

    std::unique_ptr<ContentServer> server, probe;
    AssetLoader* loader = nullptr;
    DownloadableContentController* catalogue = nullptr;
};

TEST_F(AssetLoaderTest, FirstPlayDownloadsAndCachesTheChapterAndTheSecondPlaysFromTheCacheWithTheServerStopped) {
    ASSERT_TRUE(PlayChapter4());
    EXPECT_FALSE(AssetLoader::sIsDownloading);
    ASSERT_NE(loader->GetLoadedChapter(), nullptr);
    EXPECT_EQ(loader->GetLoadedChapter()->GetName(), "Chapter_4");
    EXPECT_EQ(loader->GetDownloadsStarted(), 1);
    EXPECT_FLOAT_EQ(loader->GetDownloadedPercent(), 1);
    EXPECT_FALSE(loader->IsLoadedLocally());
    EXPECT_TRUE(CacheHoldsChapter());
    EXPECT_FALSE(stage::Files::Exists(CacheFile() + ".part")) << "no temporary file is left";
    EXPECT_FALSE(Dialog().IsDialogShown());
    // With the first chapter gone, the one found after the second play has to come from a new
    // load.
    stage::World::Destroy(loader->GetLoadedChapter());

    server->Stop();
    // Read after the server has stopped, so the number can change no more and any difference later
    // would be a new request.
    const uint64_t answered = server->RequestCount();
    ASSERT_TRUE(PlayChapter4());
    EXPECT_FALSE(AssetLoader::sIsDownloading);
    ASSERT_NE(loader->GetLoadedChapter(), nullptr);
    EXPECT_EQ(loader->GetDownloadsStarted(), 1) << "no network on the second play";
    EXPECT_EQ(server->RequestCount(), answered);
    EXPECT_TRUE(loader->IsLoadedLocally());
    EXPECT_FALSE(Dialog().IsDialogShown());

    const std::string events = Events();
    EXPECT_NE(events.find("\"en_downloading_started\""), std::string::npos) << events;
    EXPECT_NE(events.find("\"PART_1_Chapter_4\""), std::string::npos) << events;
    EXPECT_NE(events.find("\"en_downloading_succeeded\""), std::string::npos) << events;
}

TEST_F(AssetLoaderTest, EachServerFaultEndsInItsWarningAndARetryAfterTheFaultIsClearedPlays) {
    // One fault: stage brings it about, clear undoes it, and code is the warning it should lead
    // to.
    struct Case {
        const char* what;
        std::function<void(AssetLoaderTest&)> stage;
        std::function<void(AssetLoaderTest&)> clear;
        ErrorCode code;
    };
    const Case cases[] = {
        {"404: the file is missing",
         [](AssetLoaderTest& t) { fs::rename(t.ServerFile("part_1_chapter_4"), t.ServerFile("hidden")); },
         [](AssetLoaderTest& t) { fs::rename(t.ServerFile("hidden"), t.ServerFile("part_1_chapter_4")); },
         ErrorCode::SOMETHING_WENT_WRONG},
        {"500", [](AssetLoaderTest& t) { t.server->SetFailEvery(1); },
         [](AssetLoaderTest& t) { t.server->SetFailEvery(0); }, ErrorCode::SOMETHING_WENT_WRONG},
        {"slow answer past the time-out",
         [](AssetLoaderTest& t) {
             // The 0.3 s limit runs out well before the 1.5 s answer. The limit is raised again
             // before the retry.
             t.loader->SetDownloadTimeoutSeconds(0.3f);
             t.server->SetDelayMs(1500);
         },
         [](AssetLoaderTest& t) { t.server->SetDelayMs(0); }, ErrorCode::SOMETHING_WENT_WRONG},
        {"dropped connection", [](AssetLoaderTest& t) { t.server->SetFault(Fault::DROP); },
         [](AssetLoaderTest& t) { t.server->SetFault(Fault::NONE); }, ErrorCode::SOMETHING_WENT_WRONG},
        {"truncated body", [](AssetLoaderTest& t) { t.server->SetFault(Fault::TRUNCATE); },
         [](AssetLoaderTest& t) { t.server->SetFault(Fault::NONE); }, ErrorCode::SOMETHING_WENT_WRONG},
        {"damaged bytes", [](AssetLoaderTest& t) { t.server->SetFault(Fault::CORRUPT); },
         [](AssetLoaderTest& t) { t.server->SetFault(Fault::NONE); }, ErrorCode::SOMETHING_WENT_WRONG},
        {"no network at all: the probe fails too",
         [](AssetLoaderTest& t) {
             // A failing chapter server alone gives SOMETHING_WENT_WRONG, as in the "500" case.
             // Stopping the probe as well is what turns the warning into NO_INTERNET_CONNECTION.
             t.server->SetFailEvery(1);
             t.probe->Stop();
         },
         [](AssetLoaderTest& t) {
             t.server->SetFailEvery(0);
             ASSERT_TRUE(t.probe->Start());
         },
         ErrorCode::NO_INTERNET_CONNECTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The retry of the case before left a good cache file; with it in place the chapter would
        // load from the cache and never meet the fault.
        stage::Files::Delete(CacheFile());
        c.stage(*this);
        stage::LogCapture quiet;
        // This holds although the download fails, since a failed request counts as ended.
        ASSERT_TRUE(PlayChapter4());
        EXPECT_TRUE(Dialog().IsDialogShown());
        EXPECT_EQ(Dialog().GetErrorCode(), c.code);
        EXPECT_TRUE(WarningDialogsController::sThereIsAnError);
        EXPECT_TRUE(AssetLoader::sIsDownloading) << "the episode keeps waiting behind the warning";
        EXPECT_FALSE(stage::Files::Exists(CacheFile())) << "nothing cached from a failed download";
        EXPECT_FALSE(stage::Files::Exists(CacheFile() + ".part"));

        c.clear(*this);
        // Only the slow case shortened the limit, but setting it for every case keeps the loop
        // simple.
        loader->SetDownloadTimeoutSeconds(60);
        // The retry is a request of its own, so the count is read again just before the click.
        const int ended = loader->GetRequestsEnded();
        Dialog().OnRetryButtonClicked();
        // The click itself clears the error flag, before any frame runs; the download flag falls
        // only when the chapter has loaded.
        EXPECT_FALSE(WarningDialogsController::sThereIsAnError);
        ASSERT_TRUE(RunUntilEnded(ended + 1));
        EXPECT_FALSE(Dialog().IsDialogShown());
        EXPECT_FALSE(AssetLoader::sIsDownloading);
        ASSERT_NE(loader->GetLoadedChapter(), nullptr);
        EXPECT_TRUE(CacheHoldsChapter());
        stage::World::Destroy(loader->GetLoadedChapter());
        StepFrames(1, FRAME);
    }
    const std::string events = Events();
    // The value joins package, chapter and error code with underscores: "PART_1", "Chapter_4" and
    // "SOMETHING_WENT_WRONG".
    EXPECT_NE(events.find("\"PART_1_Chapter_4_SOMETHING_WENT_WRONG\""), std::string::npos) << events;
    EXPECT_NE(events.find("\"PART_1_Chapter_4_NO_INTERNET_CONNECTION\""), std::string::npos) << events;
    EXPECT_NE(events.find("\"en_downloading_error_message\""), std::string::npos) << events;
}

TEST_F(AssetLoaderTest, ABrokenCacheFileIsReplacedByAFreshDownload) {
    struct Case {
        const char* what;
        std::function<void(AssetLoaderTest&)> spoil;
        // Set for a file that opens properly but lacks the chapter; the event for a missing object
        // is looked for only then.
        bool logsMissingObject;
    };
    const Case cases[] = {
        {"cut short", [](AssetLoaderTest& t) {
             // A zip archive keeps its directory at the end, so the first half alone cannot be
             // opened as one.
             std::ifstream in(t.ServerFile("part_1_chapter_4"), std::ios::binary);
             std::string bytes((std::istreambuf_iterator<char>(in)), {});
             std::ofstream(CacheFile(), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
         }, false},
        {"not a packed file", [](AssetLoaderTest&) { std::ofstream(CacheFile()) << "<html>502 Bad Gateway</html>"; }, false},
        {"another chapter's file", [](AssetLoaderTest& t) {
             // This is an intact packed file, so it passes as a file and fails only when Chapter_4
             // is looked up in it. Overwriting is needed because the case before left a cache file
             // at this path.
             fs::copy_file(t.ServerFile("part_1_chapter_5"), CacheFile(), fs::copy_options::overwrite_existing);
         }, true},
    };
    int downloads = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The loader has made no request yet in the first case, and an output stream does not
        // create missing folders.
        fs::create_directories(fs::path(CacheFile()).parent_path());
        c.spoil(*this);
        stage::LogCapture quiet;
        ASSERT_TRUE(PlayChapter4());
        ++downloads;
        // The loader's count adds up over the cases, so 1, 2, 3 means one download for each broken
        // file.
        EXPECT_EQ(loader->GetDownloadsStarted(), downloads);
        ASSERT_NE(loader->GetLoadedChapter(), nullptr);
        EXPECT_EQ(loader->GetLoadedChapter()->GetName(), "Chapter_4");
        EXPECT_FALSE(Dialog().IsDialogShown());
        EXPECT_TRUE(CacheHoldsChapter());
        stage::World::Destroy(loader->GetLoadedChapter());
        StepFrames(1, FRAME);
        if (c.logsMissingObject) {
            EXPECT_NE(Events().find("\"prefab_is_null_Chapter_4\""), std::string::npos);
        }
    }
}

TEST_F(AssetLoaderTest, AServerFileWithoutTheNamedObjectWarnsOnceAndDoesNotLoop) {
    server->Stop();
    // The fault and its substitute are given when the server is built, so a new one replaces the
    // server from SetUp and the catalogue's link is set again to its address.
    server = std::make_unique<ContentServer>(
        Serving(_folder / "server", Fault::SUBSTITUTE, "downloadable_files_v1/part_1_chapter_5"));
    ASSERT_TRUE(server->Start());
    catalogue->SetChapterContentLink(server->BaseAddress() + "downloadable_files_v1/");

    ASSERT_TRUE(PlayChapter4());
    // Two seconds of frames in which a repeated fetch would raise the counts checked below.
    StepFrames(120, FRAME);
    EXPECT_EQ(loader->GetDownloadsStarted(), 1) << "fetched once, not again and again";
    EXPECT_EQ(server->RequestCount(), 1u);
    EXPECT_TRUE(Dialog().IsDialogShown());
    EXPECT_EQ(Dialog().GetErrorCode(), ErrorCode::SOMETHING_WENT_WRONG);
    EXPECT_TRUE(AssetLoader::sIsDownloading);
    EXPECT_EQ(loader->GetLoadedChapter(), nullptr);
    // The wrong file is not kept, so a later play cannot pick it up from the cache.
    EXPECT_FALSE(stage::Files::Exists(CacheFile()));
    EXPECT_FALSE(stage::Files::Exists(CacheFile() + ".part"));
    EXPECT_NE(Events().find("\"prefab_is_null_Chapter_4\""), std::string::npos);
}

TEST_F(AssetLoaderTest, AForegroundRequestJoinsTheRunningPrefetchOfItsChapter) {
    // The delay keeps the prefetch under way while the foreground request arrives two frames
    // later.
    server->SetDelayMs(300);
    catalogue->LoadNecessaryContent(PackageType::PART_1, 3);  // fetches chapter 4 ahead
    StepFrames(2, FRAME);
    EXPECT_TRUE(loader->DownloadingInBackgroundMode());
    ASSERT_TRUE(catalogue->LoadChapter(PackageType::PART_1, 4, false));
    // Joining takes effect at once: the running download leaves background mode inside the call,
    // with no frame in between.
    EXPECT_FALSE(loader->DownloadingInBackgroundMode());
    // Two requests end, the prefetch and the play, although one download served both.
    ASSERT_TRUE(RunUntilEnded(2));
    EXPECT_EQ(loader->GetDownloadsStarted(), 1);
    EXPECT_EQ(server->RequestCount(), 1u);
    ASSERT_NE(loader->GetLoadedChapter(), nullptr);
    int chapters = 0;
    // The comparison adds 1 for each root object with the chapter's name and 0 for the others.
    for (stage::Object* root : stage::World::Roots()) chapters += root->GetName() == "Chapter_4";
    EXPECT_EQ(chapters, 1) << "only the foreground request puts the chapter into the scene";
    EXPECT_FALSE(AssetLoader::sIsDownloading);
}

TEST_F(AssetLoaderTest, APrefetchThatFailsShowsNoWarningAndWritesNothing) {
    // Failing every first request means that each one fails.
    server->SetFailEvery(1);
    stage::LogCapture quiet;
    catalogue->LoadNecessaryContent(PackageType::PART_1, 3);
    ASSERT_TRUE(RunUntilEnded(1));
    // A few more frames, in case a warning would appear only after the request has ended.
    StepFrames(5, FRAME);
    EXPECT_FALSE(Dialog().IsDialogShown());
    EXPECT_FALSE(WarningDialogsController::sThereIsAnError);
    EXPECT_FALSE(stage::Files::Exists(CacheFile()));
    EXPECT_EQ(loader->GetLoadedChapter(), nullptr);
    EXPECT_TRUE(quiet.Contains("DOWNLOAD", "prefetch of Chapter_4 failed"));
}

TEST_F(AssetLoaderTest, BelowTwentyMegabytesFreeNothingIsFetchedAndOnlyAForegroundRequestWarns) {
    // The argument is in bytes: 19 << 20 is 19,922,944 and 21 << 20 is 22,020,096, one on each
    // side of the limit.
    EXPECT_TRUE(AssetLoader::IsBelowMinimumSpace(19ull << 20));
    EXPECT_FALSE(AssetLoader::IsBelowMinimumSpace(21ull << 20));
    EXPECT_FALSE(loader->ThereIsNoEnoughSpace()) << "the test machine has room";

    // More than any disk holds: the data folder is "full".
    loader->SetMinFreeMegabytes(1e12f);
    catalogue->LoadNecessaryContent(PackageType::PART_1, 3);
    // A prefetch refused for lack of space still counts as an ended request, though no download
    // was started.
    ASSERT_TRUE(RunUntilEnded(1));
    EXPECT_FALSE(Dialog().IsDialogShown());

    ASSERT_TRUE(PlayChapter4());
    EXPECT_TRUE(Dialog().IsDialogShown());
    EXPECT_EQ(Dialog().GetErrorCode(), ErrorCode::NO_ENOUGH_SPACE);
    EXPECT_EQ(loader->GetDownloadsStarted(), 0);
    EXPECT_EQ(server->RequestCount(), 0u);

    loader->SetMinFreeMegabytes(AssetLoader::MIN_FREE_MEGABYTES);
    Dialog().OnRetryButtonClicked();
    // The third end is the retry, after the refused prefetch and the refused play.
    ASSERT_TRUE(RunUntilEnded(3));
    EXPECT_NE(loader->GetLoadedChapter(), nullptr);
    EXPECT_FALSE(Dialog().IsDialogShown());
}

TEST_F(AssetLoaderTest, ChapterAndLocationRequestsUseTheServersNames) {
    const std::string base = server->BaseAddress() + "downloadable_files_v1/";
    stage::LogCapture quiet;
    // A declined request returns false and leaves both the ended count and the last address
    // untouched.
    EXPECT_FALSE(catalogue->LoadChapter(PackageType::PART_1, 3, false)) << "installed with the game";
    EXPECT_EQ(loader->GetRequestsEnded(), 0);
    EXPECT_EQ(loader->GetLastRequestAddress(), "");

    struct Case {
        std::function<bool()> request;
        std::string address;
        std::string cache;
    };
    const Case cases[] = {
        {[&] { return catalogue->LoadChapter(PackageType::PART_1, 4, true); }, base + "part_1_chapter_4",
         AssetLoader::CachePath("PART_1", "Chapter_4")},
        // Past the first part's seven chapters the second part's first chapter follows.
        {[&] { return catalogue->LoadChapter(PackageType::PART_1, 7, true); }, base + "part_2_chapter_1",
         AssetLoader::CachePath("PART_2", "Chapter_1")},
        {[&] { return catalogue->LoadChapter(PackageType::CASES, 2, true); }, base + "cases_chapter_2",
         AssetLoader::CachePath("CASES", "Chapter_2")},
        {[&] { return catalogue->LoadMetaLocation(2, true); }, base + "meta_game_2", AssetLoader::CachePath("Meta", "2")},
        {[&] {
             // MetaGamePlayed asks for the location after the one played, so 2 leads to
             // "meta_game_3". The lambda returns true itself to fit the type of the other
             // requests.
             catalogue->MetaGamePlayed(2, false);
             return true;
         },
         base + "meta_game_3", AssetLoader::CachePath("Meta", "3")},
    };
    int ended = 0;
    for (const Case& c : cases) {
        EXPECT_TRUE(c.request());
        EXPECT_EQ(loader->GetLastRequestAddress(), c.address);
        // The server holds only chapters 4 and 5 of the first part, so other requests end without
        // their file. That is enough here, and closing the dialog clears what such a failure may
        // have shown.
        EXPECT_TRUE(RunUntilEnded(++ended));
        Dialog().OnCloseButtonClicked();
    }
    EXPECT_TRUE(fs::is_directory(_folder / "Meta")) << "the cache folder is made on the first request";

    // The last address serves as the sign of a new request: if it stays the same through the calls
    // below, none of them started one.
    const std::string before = loader->GetLastRequestAddress();
    EXPECT_FALSE(catalogue->LoadChapter(PackageType::PART_2, 18, false)) << "the second part has 18 chapters";
    EXPECT_FALSE(catalogue->LoadMetaLocation(1, false)) << "installed with the game";
    EXPECT_EQ(loader->GetLastRequestAddress(), before);
    catalogue->LoadNecessaryContent(PackageType::PART_1, 2);
    EXPECT_EQ(loader->GetLastRequestAddress(), before) << "no prefetch while the reached chapter is 2 or less";

    // A meta prefetch waits while a load is under way.
    AssetLoader::sIsDownloading = true;
    // The flag was raised by hand, with no real load behind it; TearDown lowers it again.
    catalogue->MetaGamePlayed(4, true);
    EXPECT_EQ(loader->GetLastRequestAddress(), before);
}

TEST_F(AssetLoaderTest, ErrorTextsAreCleanedAndCutForAnalytics) {
    const std::string long150 = std::string(75, 'a') + std::string(30, '!') + std::string(75, 'b');
    // The text has 75 + 30 + 75 = 180 characters. Dropping the exclamation marks leaves 150, and
    // the cut to 98 keeps all 75 of "a" and 23 of "b". Cutting before cleaning would have left the
    // 75 alone.
    const std::string cleaned = AssetLoader::CleanErrorText(long150);
    EXPECT_EQ(cleaned.size(), 98u);
    EXPECT_EQ(cleaned, std::string(75, 'a') + std::string(23, 'b'));
    // Colons, brackets, dots and slashes vanish without a blank in their place, so "x.y/z" becomes
    // "xyz"; letters, digits and existing blanks stay.
    EXPECT_EQ(AssetLoader::CleanErrorText("HTTP status 404: not found (url: x.y/z)"), "HTTP status 404 not found url xyz");
    EXPECT_EQ(AssetLoader::CleanErrorText(std::string(99, 'x')).size(), 99u) << "shorter than 100 stays whole";
}

TEST_F(AssetLoaderTest, VoiceSetsComeFromTheFileOfTheLoadedChapter) {
    EXPECT_EQ(loader->GetAudios("chapter_4_intro"), nullptr) << "nothing loaded yet";
    ASSERT_TRUE(PlayChapter4());
    // The cast gives null both for a missing set and for one of another type, so the next check
    // covers both.
    const auto set = std::dynamic_pointer_cast<LoadingTexts>(loader->GetAudios("chapter_4_intro"));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetWholeGameText(), "a voice set stand-in");
    EXPECT_EQ(loader->GetAudios("no_such_set"), nullptr);
}

// The same loader against the web server production uses, with the site rules we ship.
class AssetLoaderNginxTest : public AssetLoaderTest {
public:
    void SetUp() override {
        AssetLoaderTest::SetUp();
        // A failed assertion in the base SetUp returns only from that function, so without this
        // check the set-up would go on with members that may be null.
        if (HasFatalFailure()) return;
        // With the first server stopped, a chapter that arrives can only have come from nginx,
        // which serves the same folder.
        server->Stop();
        nginx = std::make_unique<testing::NginxServer>(_folder / "server", _folder / "nginx");
        std::string error;
        ASSERT_TRUE(nginx->Start(&error)) << error;
        catalogue->SetChapterContentLink(nginx->BaseAddress() + "downloadable_files_v1/");
    }
    void TearDown() override {
        // nginx works out of the test's folder, so it goes before the base fixture is torn down.
        nginx.reset();
        AssetLoaderTest::TearDown();
    }
    std::unique_ptr<testing::NginxServer> nginx;
};

TEST_F(AssetLoaderNginxTest, FirstPlayDownloadsFromNginxAndASecondPlaysFromTheCacheWithNginxStopped) {
    ASSERT_TRUE(PlayChapter4());
    ASSERT_NE(loader->GetLoadedChapter(), nullptr);
    EXPECT_EQ(loader->GetDownloadsStarted(), 1);
    EXPECT_TRUE(CacheHoldsChapter());
    stage::World::Destroy(loader->GetLoadedChapter());

    // From here on the cache is the only source left; the download count staying at 1 confirms
    // that it was used.
    nginx->Stop();
    ASSERT_TRUE(PlayChapter4());
    ASSERT_NE(loader->GetLoadedChapter(), nullptr);
    EXPECT_EQ(loader->GetDownloadsStarted(), 1);
    EXPECT_TRUE(loader->IsLoadedLocally());
    EXPECT_FALSE(Dialog().IsDialogShown());
}

TEST_F(AssetLoaderNginxTest, AMissingFileWarnsAndARetryOnceItIsPublishedPlays) {
    // Renaming hides the packed file from the server and later brings it back whole, without
    // packing it again.
    fs::rename(ServerFile("part_1_chapter_4"), ServerFile("later"));
    stage::LogCapture quiet;
    ASSERT_TRUE(PlayChapter4());
    EXPECT_TRUE(Dialog().IsDialogShown());
    EXPECT_EQ(Dialog().GetErrorCode(), ErrorCode::SOMETHING_WENT_WRONG);
    EXPECT_TRUE(quiet.Contains("DOWNLOAD", "404"));

    fs::rename(ServerFile("later"), ServerFile("part_1_chapter_4"));
    Dialog().OnRetryButtonClicked();
    // The failed play was the first request to end; the retry is the second.
    ASSERT_TRUE(RunUntilEnded(2));
    EXPECT_NE(loader->GetLoadedChapter(), nullptr);
    EXPECT_FALSE(Dialog().IsDialogShown());
}

TEST_F(AssetLoaderNginxTest, TheSiteRulesServeBytesWithCachingAndRangesAndNothingElse) {
    const std::string file = nginx->Get("/downloadable_files_v1/part_1_chapter_4");
    // The answer holds status line, headers and body in one string, so the status is tested as a
    // prefix and the headers by searching.
    EXPECT_EQ(file.rfind("HTTP/1.1 200", 0), 0u) << file.substr(0, 200);
    EXPECT_NE(file.find("Content-Type: application/octet-stream"), std::string::npos);
    EXPECT_NE(file.find("Cache-Control: public, max-age=86400"), std::string::npos);
    EXPECT_NE(file.find("ETag: "), std::string::npos);
    EXPECT_NE(file.find("Accept-Ranges: bytes"), std::string::npos);

    // Both ends of a byte range are included, so 0-3 asks for four bytes, and a partial answer has
    // status 206.
    const std::string range = nginx->Get("/downloadable_files_v1/part_1_chapter_4", "Range: bytes=0-3\r\n");
    EXPECT_EQ(range.rfind("HTTP/1.1 206", 0), 0u) << range.substr(0, 200);
    // The body comes last in the answer, so its four bytes are the final four characters.
    EXPECT_EQ(range.substr(range.size() - 4), std::string("PK\x03\x04", 4)) << "a zip file's first four bytes";

    // Requests are written out in full so that the method and the path reach nginx exactly as
    // given, including the one that climbs above the root.
    struct Case {
        std::string request;
        const char* status;
    };
    const Case refused[] = {
        {"GET /downloadable_files_v1/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "404"},  // no listing
        {"GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "404"},
        {"GET /downloadable_files_v1/part_1_chapter_9 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "404"},
        {"POST /downloadable_files_v1/part_1_chapter_4 HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", "403"},
        {"GET /downloadable_files_v1/../../etc/passwd HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "400"},
    };
    // The file really exists, so the 404 expected for it at the end comes from the site rules and
    // not from a missing file.
    std::ofstream(ServerFile("part_1_chapter_6.partial")) << "half an upload";
    for (const Case& c : refused) {
        const std::string answer = nginx->Raw(c.request);
        // "HTTP/1.1" and a blank fill positions 0 to 8, so the three digits of the status start at
        // 9. An answer shorter than nine characters would make substr throw.
        EXPECT_EQ(answer.substr(9, 3), c.status) << c.request << answer.substr(0, 200);
    }
    const std::string partial = nginx->Get("/downloadable_files_v1/part_1_chapter_6.partial");
    EXPECT_EQ(partial.substr(9, 3), "404");
}

}  // namespace
}  // namespace hog
