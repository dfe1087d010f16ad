// What a downloadable chapter costs the player: the time from the chapter's request to its
// object placed in the scene, once fetched from the loopback content server (downloaded,
// written under a temporary name, checked entry by entry, renamed, loaded) and once from the
// download cache. Uses part one's chapter 4 as the build packs it into build/server/. Prints
// both medians.
#include "bench/MedianReporter.h"
#include "bench/ServeProcess.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/assets/Resources.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Runtime.h"
#include "engine/render/SpriteLibrary.h"
#include "game/content/AssetLoader.h"

namespace {

// Game time per step, not wall time: the loops here step without sleeping, so waiting takes as
// long as the work does.
constexpr float FRAME = 1.0f / 60;

struct Loader {
    hog::AssetLoader* loader = nullptr;
    std::string address;
};

// Brings the engine up on an emptied data folder, so nothing left by an earlier run is reused. The
// chapter's path is appended directly to the base address, which therefore has to end in a slash.
Loader Start(const ServeProcess& server) {
    stage::FrameLoop::ResetForTests();
    const std::string data = std::string(HOG_BINARY_DIR) + "/bench-data/downloads";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    stage::Runtime::Start({data, true, false});
    stage::Resources::Reset();
    stage::SpriteLibrary::Reset();
    stage::Resources::SetRoots({std::string(HOG_SOURCE_DIR) + "/assets/resources",
                                std::string(HOG_BINARY_DIR) + "/generated/resources"});
    Loader l;
    l.loader = stage::Object::Create("AssetLoader")->AddComponent<hog::AssetLoader>();
    l.address = server.BaseAddress() + "downloadable_files_v1/part_1_chapter_4";
    stage::FrameLoop::Step(FRAME);
    return l;
}

// One request to the object placed; frames stepped as fast as they go.
bool Request(Loader& l) {
    // Read before the request is made: a request that ended inside LoadFromServer would otherwise
    // already be in the count, and the loop below would wait for a change that never comes.
    const int ended = l.loader->GetRequestsEnded();
    l.loader->LoadFromServer(l.address, "PART_1", "Chapter_4", false);
    while (l.loader->GetRequestsEnded() == ended) {
        stage::FrameLoop::Step(FRAME);
        std::this_thread::yield();
    }
    // The count only tells that the request ended, so the loaded chapter decides whether it
    // succeeded.
    return l.loader->GetLoadedChapter() != nullptr;
}

// Undoes Start, so it is called only on the paths of Run where Start has run.
void Finish() {
    stage::FrameLoop::ResetForTests();
    stage::Runtime::Stop();
    stage::Resources::Reset();
}

void Run(benchmark::State& state, bool fromCache) {
    stage::LogCapture quiet;
    const ServeProcess server(std::string(HOG_BINARY_DIR) + "/server");
    if (server.BaseAddress().empty()) {
        state.SkipWithError("the content server did not start");
        return;
    }
    Loader l = Start(server);
    // This untimed request fills the cache for the cached variant and gives the first iteration a
    // chapter to destroy.
    if (!Request(l)) {
        state.SkipWithError("chapter 4 did not load (is build/server/ built?)");
        Finish();
        return;
    }
    for (auto _ : state) {
        // Clearing away the previous chapter stays off the clock. Resources and sprites are
        // dropped too, so the timed request has to load them again.
        state.PauseTiming();
        stage::World::Destroy(l.loader->GetLoadedChapter());
        stage::FrameLoop::Step(FRAME);
        stage::Resources::ReleaseAll();
        stage::SpriteLibrary::Reset();
        // With the cached file left in place, the server variant would measure the cache instead.
        if (!fromCache) stage::Files::Delete(hog::AssetLoader::CachePath("PART_1", "Chapter_4"));
        state.ResumeTiming();
        if (!Request(l)) {
            state.SkipWithError("the chapter did not load");
            // Leaves the loop rather than the function, so Finish still runs.
            break;
        }
    }
    // Includes the download of the untimed first request.
    state.counters["downloads"] = l.loader->GetDownloadsStarted();
    Finish();
}

void BM_ChapterFromServer(benchmark::State& state) { Run(state, false); }
void BM_ChapterFromCache(benchmark::State& state) { Run(state, true); }

}  // namespace

// Each repetition is a fresh Run with its own server and emptied folder, timing one load; the
// median is taken over ten of them.
BENCHMARK(BM_ChapterFromServer)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_ChapterFromCache)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double server = reporter.medians["BM_ChapterFromServer"];
    const double cache = reporter.medians["BM_ChapterFromCache"];
    // A filter can leave one of the benchmarks out, so the comparison is printed only when both
    // have a median.
    if (server > 0 && cache > 0) {
        std::printf("\nmedian request to chapter placed: from the loopback server %.1f ms, from the cache %.1f ms\n",
                    server, cache);
    }
    benchmark::Shutdown();
    return 0;
}
