// What one frame of a real episode costs: chapter 1's first episode booted from the game's first
// scene, headless at 1280x720 on the software renderer, each iteration one whole frame (input,
// updates, routines, layout, drawing the scene and the interface, present). The baseline is a
// raw SDL loop drawing the same final picture list taken from that frame: the scene's sprites and
// the interface pictures as copies (fills without a picture), in drawing order. Interface labels are left
// out of the baseline, so the ratio leans against the engine. Prints both medians and the ratio.
#include "bench/MedianReporter.h"
#include "bench/ServeProcess.h"
#include "tests/integration/NginxServer.h"
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <map>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/automation/SceneQuery.h"
#include "engine/input/InputQueue.h"
#include "engine/backend/Backend.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/content/AssetLoader.h"
#include "game/content/DownloadableContentController.h"
#include "game/content/LoadingAnimation.h"
#include "game/episode/GameController.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/IConsentPrompt.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/ProgressManager.h"
#include "game/flow/TermsOfUse.h"


// The counting operators pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every heap allocation of the program, C++ and SDL's own, so a frame's count can be read.
std::atomic<long> sAllocations{0};

void* operator new(std::size_t size) {
    ++sAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    ++sAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

void* CountedMalloc(size_t size) {
    ++sAllocations;
    return std::malloc(size);
}
void* CountedCalloc(size_t count, size_t size) {
    ++sAllocations;
    return std::calloc(count, size);
}
void* CountedRealloc(void* p, size_t size) {
    ++sAllocations;
    return std::realloc(p, size);
}

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr float FRAME = 1.0f / 60;

class AcceptedConsent : public hog::IConsentPrompt {
public:
    void HandleConsent(std::function<void()> onConfirmed) override { onConfirmed(); }
};

// Boots the game into chapter 1, episode 0 and lets the camera settle.
bool BootEpisode() {
    stage::FrameLoop::ResetForTests();
    const std::string data = std::string(HOG_BINARY_DIR) + "/bench-data";
    stage::DataFolder::SetOverride(data);
    stage::Settings::OverrideString("applicationIdentifier", "com.bench.cases");
    hog::GamePreferences::Open(data + "/preferences.db");
    hog::GamePreferences::Store().DeleteAll();
    stage::Resources::Reset();
    stage::SpriteLibrary::Reset();
    stage::Resources::SetRoots({std::string(HOG_SOURCE_DIR) + "/assets/resources", std::string(HOG_BINARY_DIR) + "/generated/resources"});
    stage::SceneManager::SetScenesFolder(std::string(HOG_SOURCE_DIR) + "/assets/scenes");
    hog::TermsOfUse::SetConsentPrompt(std::make_shared<AcceptedConsent>());
    if (!stage::Backend::Start({stage::BackendOptions::Kind::HEADLESS, WIDTH, HEIGHT})) return false;
    const auto part1 = stage::Resources::Load<hog::PackageInfo>("Packages/Part1Package");
    if (!part1) return false;
    hog::ProgressManager::SetReachedChapterNumber(2, part1.get());
    hog::ProgressManager::SetReachedEpisodeNumber(0, 8, part1.get());
    hog::ProgressManager::SetReachedEpisodeNumber(1, 0, part1.get());
    if (!stage::SceneManager::LoadScene("Consent")) return false;
    if (!stage::FrameLoop::RunUntil([] { return stage::SceneManager::CurrentSceneName() == "PackagesScene"; }, 600, FRAME)) {
        return false;
    }
    hog::LevelLoaderManager::Instance->SetCurrChapterNumber(nullptr, 1);
    const bool ready = stage::FrameLoop::RunUntil(
        [] {
            return stage::SceneManager::CurrentSceneName() == "GamePlay" && hog::GameController::sInstantiated &&
                   !(hog::LoadingAnimation::Instance && hog::LoadingAnimation::Instance->IsShown());
        }, 900, FRAME);
    stage::FrameLoop::Advance(1.0, FRAME);
    return ready;
}

void Shutdown() {
    stage::Backend::Stop();
    hog::TermsOfUse::SetConsentPrompt(nullptr);
    stage::FrameLoop::ResetForTests();
    hog::GamePreferences::Close();
}

void BM_EpisodeFrame(benchmark::State& state) {
    stage::LogCapture quiet;
    if (!BootEpisode()) {
        state.SkipWithError("the episode did not start");
        Shutdown();
        return;
    }
    for (int i = 0; i < 10; ++i) stage::FrameLoop::Step(FRAME);
    const long before = sAllocations;
    for (int i = 0; i < 100; ++i) stage::FrameLoop::Step(FRAME);
    state.counters["allocs_per_frame"] = double(sAllocations - before) / 100;
    for (auto _ : state) stage::FrameLoop::Step(FRAME);
    state.counters["drawables"] = stage::Graphics::LastFrameStats().drawables;
    state.counters["copies"] = stage::Graphics::LastFrameStats().copies;
    state.counters["quads"] = stage::Graphics::LastFrameStats().quads;
    Shutdown();
}

// The same frame while part one's chapter 4 is fetched ahead in the background, again and again:
// what a prefetch adds to each frame of a running episode: from the local content server with
// nothing holding the bytes back (a whole chapter every few frames, the worst case), and from
// nginx at 2 MB/s, a fast phone connection.
void EpisodeFrameWithPrefetch(benchmark::State& state, bool paced, bool prefetch = true) {
    stage::LogCapture quiet;
    std::unique_ptr<ServeProcess> serve;
    std::unique_ptr<hog::testing::NginxServer> nginx;
    std::string base;
    if (paced) {
        nginx = std::make_unique<hog::testing::NginxServer>(std::string(HOG_BINARY_DIR) + "/server",
                                                           std::string(HOG_BINARY_DIR) + "/bench-data/nginx");
        nginx->SetExtraDirectives("limit_rate 2m;");
        if (nginx->Start()) base = nginx->BaseAddress();
    } else {
        serve = std::make_unique<ServeProcess>(std::string(HOG_BINARY_DIR) + "/server");
        base = serve->BaseAddress();
    }
    if (base.empty() || !BootEpisode()) {
        state.SkipWithError("the episode or the content server did not start");
        Shutdown();
        return;
    }
    hog::DownloadableContentController* downloads = hog::DownloadableContentController::Instance.Get();
    hog::AssetLoader* loader = hog::AssetLoader::Instance.Get();
    if (!downloads || !loader) {
        state.SkipWithError("no content loader");
        Shutdown();
        return;
    }
    downloads->SetChapterContentLink(base + "downloadable_files_v1/");
    // Web transfers advance from the frame loop, as in the game.
    stage::Runtime::Start({std::string(HOG_BINARY_DIR) + "/bench-data", true, false});
    int started = 0;
    for (auto _ : state) {
        if (prefetch && loader->GetRequestsEnded() >= started) {
            state.PauseTiming();
            stage::Files::Delete(hog::AssetLoader::CachePath("PART_1", "Chapter_4"));
            state.ResumeTiming();
            downloads->LoadNecessaryContent(hog::PackageType::PART_1, 3);
            ++started;
        }
        stage::FrameLoop::Step(FRAME);
    }
    state.counters["prefetches"] = started;
    state.counters["ended"] = loader->GetRequestsEnded();
    state.counters["downloads"] = loader->GetDownloadsStarted();
    stage::Runtime::Stop();
    Shutdown();
}

void BM_EpisodeFrameWithPrefetch(benchmark::State& state) { EpisodeFrameWithPrefetch(state, false); }
void BM_EpisodeFrameWithPacedPrefetch(benchmark::State& state) { EpisodeFrameWithPrefetch(state, true); }
// The baseline of both: the same run with the web client polled every frame and nothing fetched.
void BM_EpisodeFrameLoaderIdle(benchmark::State& state) { EpisodeFrameWithPrefetch(state, false, false); }

// The same episode with its pause dialog open over the blurred room.
void BM_PausedFrame(benchmark::State& state) {
    stage::LogCapture quiet;
    stage::Object* pause = BootEpisode() ? stage::World::FindByPath("EpisodeCanvas/PauseButton", true) : nullptr;
    const auto at = pause ? stage::SceneQuery::TapPoint(*pause) : std::nullopt;
    if (!at) {
        state.SkipWithError("the episode did not start");
        Shutdown();
        return;
    }
    stage::InputQueue::PushMouseDown(*at);
    stage::FrameLoop::Step(FRAME);
    stage::InputQueue::PushMouseUp(*at);
    stage::FrameLoop::Advance(1.0, FRAME);
    if (!stage::World::FindByPath("DialogsCanvas/LevelPausedDialog", true) ||
        !stage::World::FindByPath("DialogsCanvas/LevelPausedDialog", true)->IsActiveInHierarchy()) {
        state.SkipWithError("the pause dialog did not open");
        Shutdown();
        return;
    }
    const long before = sAllocations;
    for (int i = 0; i < 100; ++i) stage::FrameLoop::Step(FRAME);
    state.counters["allocs_per_frame"] = double(sAllocations - before) / 100;
    for (auto _ : state) stage::FrameLoop::Step(FRAME);
    state.counters["drawables"] = stage::Graphics::LastFrameStats().drawables;
    state.counters["copies"] = stage::Graphics::LastFrameStats().copies;
    Shutdown();
}

// The settled frame's pictures, sent straight to SDL.
void BM_RawSdlBaseline(benchmark::State& state) {
    stage::LogCapture quiet;
    if (!BootEpisode()) {
        state.SkipWithError("the episode did not start");
        Shutdown();
        return;
    }
    const stage::Camera* camera = stage::Camera::Main();
    SDL_Renderer* renderer = stage::Graphics::GetRenderer();
    struct Copy {
        int order;
        SDL_Texture* texture;
        SDL_Rect src;
        SDL_FRect dst;
    };
    std::vector<Copy> copies;
    for (stage::SpriteRenderer* r : stage::World::FindObjectsOfType<stage::SpriteRenderer>()) {
        if (!r->IsVisible() || !r->GetSprite()) continue;
        const stage::Bounds b = r->GetBounds();
        const stage::Vec3 lo = camera->WorldToScreen(b.Min());
        const stage::Vec3 hi = camera->WorldToScreen(b.Max());
        const stage::Rect rect = r->GetSprite()->GetRect();
        copies.push_back({r->GetSortingOrder(), r->GetSprite()->GetTexturePtr()->GetSdlTexture(),
                          {int(rect.x), int(rect.y), int(rect.width), int(rect.height)},
                          {lo.x, HEIGHT - hi.y, hi.x - lo.x, hi.y - lo.y}});
    }
    std::stable_sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) { return a.order < b.order; });
    // Interface pictures are unturned rectangles: one copy each (a fill without a picture), the
    // cheapest calls this renderer has.
    struct Piece {
        SDL_Texture* texture;
        SDL_Rect src;
        SDL_FRect dst;
        SDL_Color color;
    };
    std::vector<Piece> ui;
    for (stage::UiImage* image : stage::World::FindObjectsOfType<stage::UiImage>()) {
        if (!image->IsActiveAndEnabled()) continue;
        const stage::RectTransform* rect = image->GetRectTransform();
        if (!rect) continue;
        stage::Texture* texture = image->GetSprite() ? image->GetSprite()->GetTexturePtr() : nullptr;
        const stage::Color c = image->GetColor();
        const SDL_Color color{Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), Uint8(c.a * 255)};
        for (const auto& quad : image->BuildGeometry()) {
            const stage::Vec3 a = camera->WorldToScreen(rect->GetTransform().TransformPoint({quad.position[0].x, quad.position[0].y, 0}));
            const stage::Vec3 b = camera->WorldToScreen(rect->GetTransform().TransformPoint({quad.position[2].x, quad.position[2].y, 0}));
            Piece piece{texture ? texture->GetSdlTexture() : nullptr, {}, {a.x, HEIGHT - b.y, b.x - a.x, b.y - a.y}, color};
            if (texture) {
                const float w = float(texture->Width()), h = float(texture->Height());
                piece.src = {int(quad.uv[3].x * w), int(quad.uv[3].y * h), int((quad.uv[1].x - quad.uv[3].x) * w),
                             int((quad.uv[1].y - quad.uv[3].y) * h)};
            }
            ui.push_back(piece);
        }
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 26, 20, 16, 255);
        SDL_RenderClear(renderer);
        for (const Copy& c : copies) {
            if (c.order >= 100) break;
            SDL_RenderCopyF(renderer, c.texture, &c.src, &c.dst);
        }
        for (const Piece& p : ui) {
            if (p.texture) {
                SDL_RenderCopyF(renderer, p.texture, &p.src, &p.dst);
            } else {
                SDL_SetRenderDrawColor(renderer, p.color.r, p.color.g, p.color.b, p.color.a);
                SDL_RenderFillRectF(renderer, &p.dst);
            }
        }
        for (const Copy& c : copies) {
            if (c.order >= 100) SDL_RenderCopyF(renderer, c.texture, &c.src, &c.dst);
        }
        SDL_RenderPresent(renderer);
    }
    state.counters["copies"] = double(copies.size());
    state.counters["ui_pictures"] = double(ui.size());
    Shutdown();
}

// From the "GamePlay" scene load to the chapter placed and its words drawn, frames stepped as
// fast as they go (the loading screen's fixed waits are not part of it).
void BM_ChapterLoad(benchmark::State& state) {
    stage::LogCapture quiet;
    if (!BootEpisode()) {
        state.SkipWithError("the episode did not start");
        Shutdown();
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        stage::SceneManager::LoadScene("PackagesScene");
        stage::FrameLoop::RunUntil([] { return stage::SceneManager::CurrentSceneName() == "PackagesScene"; }, 60, FRAME);
        hog::LevelLoaderManager::Instance->SetCurrChapterNumber(nullptr, 1);
        state.ResumeTiming();
        stage::SceneManager::LoadScene("GamePlay");
        if (!stage::FrameLoop::RunUntil([] { return hog::GameController::sInstantiated; }, 120, FRAME)) {
            state.SkipWithError("the chapter was not placed");
            break;
        }
    }
    Shutdown();
}

// One fresh process: from the start of main to the episode ready with words on the panel, and
// from the "GamePlay" scene load to the chapter placed, with no page decoded before. Frames are
// stepped as fast as they go. Prints "cold <chapter ms> <ready ms>".
int ColdRun(std::chrono::steady_clock::time_point start) {
    using Clock = std::chrono::steady_clock;
    stage::LogCapture quiet;
    stage::FrameLoop::ResetForTests();
    const std::string data = std::string(HOG_BINARY_DIR) + "/bench-data-cold";
    stage::DataFolder::SetOverride(data);
    stage::Settings::OverrideString("applicationIdentifier", "com.bench.cases");
    hog::GamePreferences::Open(data + "/preferences.db");
    hog::GamePreferences::Store().DeleteAll();
    stage::Resources::SetRoots({std::string(HOG_SOURCE_DIR) + "/assets/resources", std::string(HOG_BINARY_DIR) + "/generated/resources"});
    stage::SceneManager::SetScenesFolder(std::string(HOG_SOURCE_DIR) + "/assets/scenes");
    hog::TermsOfUse::SetConsentPrompt(std::make_shared<AcceptedConsent>());
    if (!stage::Backend::Start({stage::BackendOptions::Kind::HEADLESS, WIDTH, HEIGHT})) return 1;
    const auto part1 = stage::Resources::Load<hog::PackageInfo>("Packages/Part1Package");
    if (!part1) return 1;
    hog::ProgressManager::SetReachedChapterNumber(2, part1.get());
    hog::ProgressManager::SetReachedEpisodeNumber(0, 8, part1.get());
    hog::ProgressManager::SetReachedEpisodeNumber(1, 0, part1.get());
    if (!stage::SceneManager::LoadScene("Consent")) return 1;
    if (!stage::FrameLoop::RunUntil([] { return stage::SceneManager::CurrentSceneName() == "PackagesScene"; }, 600, FRAME)) {
        return 1;
    }
    hog::LevelLoaderManager::Instance->SetCurrChapterNumber(nullptr, 1);
    Clock::time_point beforeStep = Clock::now(), sceneLoad{}, placed{};
    for (int frame = 0; frame < 900; ++frame) {
        const bool wasGamePlay = stage::SceneManager::CurrentSceneName() == "GamePlay";
        beforeStep = Clock::now();
        stage::FrameLoop::Step(FRAME);
        if (!wasGamePlay && stage::SceneManager::CurrentSceneName() == "GamePlay") sceneLoad = beforeStep;
        if (sceneLoad != Clock::time_point{} && placed == Clock::time_point{} && hog::GameController::sInstantiated) {
            placed = Clock::now();
        }
        if (placed != Clock::time_point{} && hog::GameController::Instance && !hog::GameController::Instance->GetWords().empty() &&
            !(hog::LoadingAnimation::Instance && hog::LoadingAnimation::Instance->IsShown())) {
            const auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
            std::printf("cold %.2f %.2f\n", ms(placed - sceneLoad), ms(Clock::now() - start));
            Shutdown();
            return 0;
        }
    }
    Shutdown();
    return 1;
}

// Runs fresh processes of this program and returns the medians of their chapter loads and
// start-to-ready times.
std::pair<double, double> ColdRuns(int runs) {
    std::vector<double> loads, ready;
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error) return {0, 0};
    const std::string command = "'" + self + "' --cold-run 2>/dev/null";
    for (int i = 0; i < runs; ++i) {
        FILE* child = popen(command.c_str(), "r");
        if (!child) break;
        double load = 0, up = 0;
        const int read = std::fscanf(child, "cold %lf %lf", &load, &up);
        pclose(child);
        if (read != 2) continue;
        // The first run warms the file cache.
        if (i == 0) continue;
        loads.push_back(load);
        ready.push_back(up);
    }
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {median(loads), median(ready)};
}

// Peak resident memory of the process so far, in MB (the episode runs are in it).
double PeakMemoryMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

}  // namespace

BENCHMARK(BM_EpisodeFrame)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_EpisodeFrameWithPrefetch)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_EpisodeFrameWithPacedPrefetch)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_EpisodeFrameLoaderIdle)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_PausedFrame)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawSdlBaseline)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_ChapterLoad)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, std::free);
    if (argc > 1 && std::string(argv[1]) == "--cold-run") return ColdRun(start);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double engine = reporter.medians["BM_EpisodeFrame"];
    const double raw = reporter.medians["BM_RawSdlBaseline"];
    if (engine > 0 && raw > 0) {
        std::printf("\nmedian episode frame: engine %.3f ms (update and render), raw SDL %.3f ms\n", engine, raw);
        std::printf("engine / raw SDL = %.3f (budget 1.30): %s\n", engine / raw, engine / raw <= 1.3 ? "within" : "OVER");
    }
    for (const auto& [name, how] : {std::pair<const char*, const char*>{"BM_EpisodeFrameWithPrefetch", "back to back from loopback"},
                                    {"BM_EpisodeFrameWithPacedPrefetch", "from nginx at 2 MB/s"}}) {
        const double prefetching = reporter.medians[name];
        const double idle = reporter.medians["BM_EpisodeFrameLoaderIdle"];
        if (idle <= 0 || prefetching <= 0) continue;
        std::printf("median episode frame while a chapter is fetched ahead (%s): %.3f ms against %.3f ms idle, %+.1f %% (budget +5 %%): %s\n",
                    how, prefetching, idle, (prefetching / idle - 1) * 100, prefetching <= idle * 1.05 ? "within" : "OVER");
    }
    if (const double load = reporter.medians["BM_ChapterLoad"]; load > 0) {
        std::printf("median chapter load (scene load to chapter placed): %.1f ms (budget 150): %s\n", load,
                    load <= 150 ? "within" : "OVER");
    }
    if (const double paused = reporter.medians["BM_PausedFrame"], engine = reporter.medians["BM_EpisodeFrame"];
        paused > 0 && engine > 0) {
        std::printf("paused frame %.3f ms / playing frame %.3f ms = %.2f (budget 1.00): %s\n", paused, engine,
                    paused / engine, paused <= engine ? "within" : "OVER");
    }
    const auto [coldLoad, coldReady] = ColdRuns(6);
    std::printf("cold chapter load in a fresh process (scene load to chapter placed), median: %.1f ms (budget 150): %s\n",
                coldLoad, coldLoad > 0 && coldLoad <= 150 ? "within" : "OVER");
    std::printf("start of the process to the episode ready, warm, median: %.1f ms (budget 250): %s\n", coldReady,
                coldReady > 0 && coldReady <= 250 ? "within" : "OVER");
    std::printf("peak memory of the run: %.1f MB (budget 250)\n", PeakMemoryMb());
    benchmark::Shutdown();
    return 0;
}
