#include <gtest/gtest.h>

#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/pack/PackedFile.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Runtime.h"
#include "game/content/AssetLoader.h"
#include "integration/NginxServer.h"
#include "support/SourceDir.h"
#include "support/TemporaryFolder.h"
#include "tools/pack/ChapterPacker.h"

namespace hog {
namespace {

namespace fs = std::filesystem;

// The child: loads chapter 4 again and again, as fast as frames allow, and reports each
// completed load on the pipe; after every second load it removes the cache file, so that it
// downloads, writes, checks and renames anew half of the time.
[[noreturn]] void DownloadUntilKilled(const std::string& dataFolder, const std::string& address, int reportFd) {
    stage::LogCapture quiet;
    stage::FrameLoop::ResetForTests();
    stage::Runtime::Start({dataFolder, true, false});
    auto* loader = stage::Object::Create("AssetLoader")->AddComponent<AssetLoader>();
    stage::FrameLoop::Step(1.0f / 60);
    for (int i = 0;; ++i) {
        loader->LoadFromServer(address, "PART_1", "Chapter_4", false);
        for (int frames = 0; loader->GetRequestsEnded() <= i; ++frames) {
            if (frames > 300000) _exit(3);  // a minute
            stage::FrameLoop::Step(1.0f / 60);
            usleep(200);
        }
        if (!loader->GetLoadedChapter()) _exit(4);
        stage::World::Destroy(loader->GetLoadedChapter());
        const std::string line = std::to_string(i) + "\n";
        if (write(reportFd, line.data(), line.size()) != ssize_t(line.size())) _exit(5);
        // Every other load comes from the cache, so kills also land while a cached file is read.
        if (i % 2 == 1) stage::Files::Delete(AssetLoader::CachePath("PART_1", "Chapter_4"));
    }
}

// Starts a child, waits for its first completed load, lets it run a random while and kills it.
void RunAndKill(const std::string& dataFolder, const std::string& address, std::mt19937& random) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        DownloadUntilKilled(dataFolder, address, fds[1]);
    }
    close(fds[1]);
    char buffer[256];
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 60000) <= 0 || read(fds[0], buffer, sizeof buffer) <= 0) {
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        FAIL() << "the child never finished a download; it ended with " << status;
    }
    const long delayUs = std::uniform_int_distribution<long>(0, 60000)(random);
    timespec delay{0, delayUs * 1000};
    nanosleep(&delay, nullptr);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the downloader ended on its own: " << status;
}

// The parent starts no threads of its own (the server is nginx, another process), so forking is
// safe; only the child runs the loader and its web client.
TEST(AssetLoaderKill, AKillDuringDownloadsNeverLeavesACacheFileThatLaterLoadsWrongly) {
    if (testing::NginxServer::Program().empty()) GTEST_SKIP() << "nginx is not installed";
    TemporaryFolder folder;
    const fs::path files = fs::path(folder / "server") / "downloadable_files_v1";
    // The test chapter with 2 MB of noise added, so that writing, checking and renaming take
    // long enough for the kills to land inside them.
    const fs::path source = fs::path(folder / "source") / "part_1_chapter_4";
    fs::create_directories(source / "sounds");
    fs::copy(stage::testing::SourceDir() + "/tests/data/downloadable/part_1_chapter_4", source,
             fs::copy_options::recursive);
    {
        std::mt19937 noise(4);
        std::string bytes(2u << 20, '\0');
        for (char& b : bytes) b = char(noise());
        std::ofstream(source / "sounds/noise.ogg", std::ios::binary) << bytes;
    }
    tools::ChapterPacker::Request request;
    request.source = source;
    request.outFolder = files;
    request.resourceRoots = {stage::testing::SourceDir() + "/assets/resources"};
    {
        stage::LogCapture quiet;
        ASSERT_TRUE(tools::ChapterPacker::Pack(request).ok);
        stage::Resources::Reset();
    }
    testing::NginxServer nginx(folder / "server", folder / "nginx");
    std::string error;
    ASSERT_TRUE(nginx.Start(&error)) << error;
    const std::string address = nginx.BaseAddress() + "downloadable_files_v1/part_1_chapter_4";

    const std::string dataFolder = folder / "data";
    fs::create_directories(dataFolder);
    stage::DataFolder::SetOverride(dataFolder);
    const std::string cacheFile = AssetLoader::CachePath("PART_1", "Chapter_4");
    stage::DataFolder::SetOverride("");

    std::mt19937 random(20261225);
    int cached = 0;
    constexpr int ROUNDS = 24;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        RunAndKill(dataFolder, address, random);
        if (HasFatalFailure()) return;
        // Whatever instant the kill caught: no cache file, or one that opens whole and holds the
        // chapter. A temporary file may be left; nothing ever reads it as a cache entry.
        if (!fs::exists(cacheFile)) continue;
        ++cached;
        std::string why;
        const auto file = stage::PackedFile::Open(cacheFile, &why);
        ASSERT_NE(file, nullptr) << why;
        EXPECT_TRUE(file->HasEntry("Chapter_4.template.json"));
        EXPECT_EQ(file->Name(), "Chapter_4");
    }
    // Some rounds must have been killed with a finished file in place, or nothing was tested.
    EXPECT_GT(cached, 0);
}

}  // namespace
}  // namespace hog
