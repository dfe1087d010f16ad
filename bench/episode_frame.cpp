// What one frame of a real episode costs: chapter 1's first episode booted from the game's first
// scene, headless at 1280x720 on the software renderer, each iteration one whole frame (input,
// updates, routines, layout, drawing the scene and the interface, present). The baseline is a
// raw SDL loop drawing the same final picture list taken from that frame: the scene's sprites and
// the interface pictures as copies (fills without a picture), in drawing order. Interface labels are left
// out of the baseline, so the ratio leans against the engine. Prints both medians and the ratio.
#include "bench/MedianReporter.h"
#include "bench/ServeProcess.h"
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/backend/Backend.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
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


namespace {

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
    for (auto _ : state) stage::FrameLoop::Step(FRAME);
    state.counters["drawables"] = stage::Graphics::LastFrameStats().drawables;
    state.counters["copies"] = stage::Graphics::LastFrameStats().copies;
    state.counters["quads"] = stage::Graphics::LastFrameStats().quads;
    Shutdown();
}

// The same frame while part one's chapter 4 is fetched ahead in the background from the loopback
// server, again and again: what a prefetch adds to each frame of a running episode.
void BM_EpisodeFrameWithPrefetch(benchmark::State& state) {
    stage::LogCapture quiet;
    const ServeProcess server(std::string(HOG_BINARY_DIR) + "/server");
    if (server.BaseAddress().empty() || !BootEpisode()) {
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
    downloads->SetChapterContentLink(server.BaseAddress() + "downloadable_files_v1/");
    int started = 0;
    for (auto _ : state) {
        if (loader->GetRequestsEnded() >= started) {
            state.PauseTiming();
            stage::Files::Delete(hog::AssetLoader::CachePath("PART_1", "Chapter_4"));
            state.ResumeTiming();
            downloads->LoadNecessaryContent(hog::PackageType::PART_1, 3);
            ++started;
        }
        stage::FrameLoop::Step(FRAME);
    }
    state.counters["prefetches"] = started;
    state.counters["downloads"] = loader->GetDownloadsStarted();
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
BENCHMARK(BM_RawSdlBaseline)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_ChapterLoad)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double engine = reporter.medians["BM_EpisodeFrame"];
    const double raw = reporter.medians["BM_RawSdlBaseline"];
    if (engine > 0 && raw > 0) {
        std::printf("\nmedian episode frame: engine %.3f ms (update and render), raw SDL %.3f ms\n", engine, raw);
        std::printf("engine / raw SDL = %.3f (budget 1.30): %s\n", engine / raw, engine / raw <= 1.3 ? "within" : "OVER");
    }
    if (const double prefetching = reporter.medians["BM_EpisodeFrameWithPrefetch"]; engine > 0 && prefetching > 0) {
        std::printf("median episode frame while a chapter is fetched ahead: %.3f ms, %+.1f %% (budget +5 %%): %s\n",
                    prefetching, (prefetching / engine - 1) * 100, prefetching <= engine * 1.05 ? "within" : "OVER");
    }
    if (const double load = reporter.medians["BM_ChapterLoad"]; load > 0) {
        std::printf("median chapter load (scene load to chapter placed): %.1f ms (budget 150): %s\n", load,
                    load <= 150 ? "within" : "OVER");
    }
    std::printf("peak memory of the run: %.1f MB (budget 250)\n", PeakMemoryMb());
    benchmark::Shutdown();
    return 0;
}
