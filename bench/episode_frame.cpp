// What one frame of a real episode costs: chapter 1's first episode booted from the game's first
// scene, headless at 1280x720 on the software renderer, each iteration one whole frame (input,
// updates, routines, layout, drawing the scene and the interface, present), playing and with the
// pause dialog open. The baseline is the pixel limit (see PixelLimit), timed in turns with the
// engine in one process. Also: heap allocations per steady frame (counted by this program's
// allocator), the chapter load warm and cold in fresh processes, start to the episode ready, and
// the run's peak memory. Prints medians, ratios and the budgets.
#include "bench/MedianReporter.h"
#include "bench/ServeProcess.h"
#include "tests/integration/NginxServer.h"
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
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
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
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
#include "game/story/Conversation.h"
#include "game/story/DialogSystemController.h"
#include "game/story/GraphicConversation.h"
#include "game/tutorials/TutorialDialogsController.h"


// The counting operators pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every heap allocation of the program, C++ and SDL's own, so a frame's count can be read.
std::atomic<long> sAllocations{0};
std::atomic<long> sSdlAllocations{0};  // the part made inside SDL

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
    ++sSdlAllocations;
    return std::malloc(size);
}
void* CountedCalloc(size_t count, size_t size) {
    ++sAllocations;
    ++sSdlAllocations;
    return std::calloc(count, size);
}
void* CountedRealloc(void* p, size_t size) {
    ++sAllocations;
    ++sSdlAllocations;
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
    // The chapter opens with its conversation: pressed through as a player would.
    hog::DialogSystemController* system = hog::DialogSystemController::Instance.Get();
    for (int presses = 0; ready && presses < 60 && system && hog::DialogSystemController::isConversationShows &&
                          system->GetCurrConversation() &&
                          size_t(system->GetCurrIndex()) < system->GetCurrConversation()->GetTexts().size();
         ++presses) {
        const hog::GraphicConversation* panel = system->GetGraphicConversation();
        if (!panel) break;
        const stage::Vec3 at = stage::Camera::Main()->WorldToScreen(panel->GetTransform().GetPosition());
        stage::InputQueue::PushMouseDown(at.XY());
        stage::FrameLoop::Step(FRAME);
        stage::InputQueue::PushMouseUp(at.XY());
        stage::FrameLoop::Step(FRAME);
    }
    stage::FrameLoop::RunUntil([] { return !hog::DialogSystemController::isConversationShows; }, 120, FRAME);
    stage::FrameLoop::Advance(1.0, FRAME);
    // Then the lessons of a new player's first chapter wait for a press on their bubble.
    for (int lessons = 0; ready && lessons < 5; ++lessons) {
        const auto* tutorials = stage::World::FindObjectOfType<hog::TutorialDialogsController>();
        stage::Object* bubble = stage::World::FindByPath("TutorialCanvas/TutorialDialog", true);
        if (!tutorials || !tutorials->IsTutorialShown() || !bubble || !bubble->IsActiveInHierarchy()) break;
        const auto at = stage::SceneQuery::TapPoint(*bubble);
        if (!at) break;
        stage::InputQueue::PushMouseDown(*at);
        stage::FrameLoop::Step(FRAME);
        stage::InputQueue::PushMouseUp(*at);
        stage::FrameLoop::Advance(1.0, FRAME);
    }
    return ready && !hog::DialogSystemController::isConversationShows;
}

void Shutdown() {
    stage::Backend::Stop();
    hog::TermsOfUse::SetConsentPrompt(nullptr);
    stage::FrameLoop::ResetForTests();
    hog::GamePreferences::Close();
}

// Allocations of 300 frames, one count per frame: the median frame's (a steady one: the timer's
// label changes once a second and lays out again), the mean, and SDL's own in the median frame.
void CountAllocations(benchmark::State& state) {
    std::vector<double> all, sdl;
    for (int i = 0; i < 300; ++i) {
        const long before = sAllocations, beforeSdl = sSdlAllocations;
        stage::FrameLoop::Step(FRAME);
        all.push_back(double(sAllocations - before));
        sdl.push_back(double(sSdlAllocations - beforeSdl));
    }
    double sum = 0;
    for (double a : all) sum += a;
    std::vector<double> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    std::sort(sdl.begin(), sdl.end());
    state.counters["allocs_steady"] = sorted[sorted.size() / 2];
    state.counters["allocs_steady_sdl"] = sdl[sdl.size() / 2];
    state.counters["allocs_mean"] = sum / double(all.size());
}

void BM_EpisodeFrame(benchmark::State& state) {
    stage::LogCapture quiet;
    if (!BootEpisode()) {
        state.SkipWithError("the episode did not start");
        Shutdown();
        return;
    }
    for (int i = 0; i < 10; ++i) stage::FrameLoop::Step(FRAME);
    CountAllocations(state);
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
    // Settled as the plain episode frame is before it is measured.
    for (int i = 0; i < 10; ++i) stage::FrameLoop::Step(FRAME);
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
    CountAllocations(state);
    for (auto _ : state) stage::FrameLoop::Step(FRAME);
    state.counters["drawables"] = stage::Graphics::LastFrameStats().drawables;
    state.counters["copies"] = stage::Graphics::LastFrameStats().copies;
    state.counters["hidden"] = stage::Graphics::LastFrameStats().hidden;
    Shutdown();
}

// The pixel limit: the cheapest correct SDL drawing of the settled frame's final pixels. It takes
// what the frame shows (every picture, fill, clip and glyph with its place, tint and turn) and
// draws it with every saving known, all prepared before the clock runs: nothing under the last
// opaque full-screen picture, that picture's veil blended into it, every upright scaled picture
// copied from a copy already at its screen size (so each is a plain clipped copy), opaque
// pictures unblended in the screen's format, fills unblended when opaque, and text as one copy
// per glyph instead of triangles.
class PixelLimit {
public:
    explicit PixelLimit(SDL_Renderer* renderer) : _renderer(renderer) {
        const stage::DrawBatch& frame = stage::Graphics::LastFrame();
        const auto& commands = frame.Commands();
        const auto& vertices = frame.Vertices();
        const auto& indices = frame.Indices();
        using Kind = stage::DrawBatch::Command::Kind;
        size_t from = 0;
        bool clipped = false;
        for (size_t i = 0; i < commands.size(); ++i) {
            if (commands[i].kind == Kind::CLIP) clipped = commands[i].clipOn;
            if (!clipped && stage::DrawBatch::CoversScreen(commands[i], WIDTH, HEIGHT)) from = i;
        }
        // Without a picture over the whole screen the frame starts from the camera's background.
        _clear = !(from < commands.size() && stage::DrawBatch::CoversScreen(commands[from], WIDTH, HEIGHT));
        if (const stage::Camera* camera = stage::Camera::Main()) {
            const stage::Color bg = camera->GetBackgroundColor();
            _background = {Uint8(bg.r * 255 + 0.5f), Uint8(bg.g * 255 + 0.5f), Uint8(bg.b * 255 + 0.5f), 255};
        }
        for (size_t i = from; i < commands.size(); ++i) {
            const stage::DrawBatch::Command& c = commands[i];
            Op op;
            op.r = c.r, op.g = c.g, op.b = c.b, op.a = c.a;
            switch (c.kind) {
                case Kind::CLIP:
                    op.kind = c.clipOn ? Op::CLIP : Op::UNCLIP;
                    op.clip = {c.src.x, c.src.y, c.src.w, c.src.h};
                    break;
                case Kind::FILL:
                    op.kind = Op::FILL;
                    op.dst = {c.dst.x, c.dst.y, c.dst.w, c.dst.h};
                    break;
                case Kind::COPY: {
                    op.kind = Op::COPY;
                    op.dst = {c.dst.x, c.dst.y, c.dst.w, c.dst.h};
                    op.src = {c.src.x, c.src.y, c.src.w, c.src.h};
                    op.texture = c.sdl;
                    op.angle = c.angle;
                    op.flip = SDL_RendererFlip(c.flip);
                    const bool upright = c.angle == 0 && c.flip == 0;
                    Uint32 veil = 0;
                    if (i == from && i + 1 < commands.size() && commands[i + 1].kind == Kind::FILL &&
                        stage::DrawBatch::CoversScreen(c, WIDTH, HEIGHT) && (c.r & c.g & c.b) == 255) {
                        const auto& f = commands[i + 1];
                        veil = Uint32(f.r) << 24 | Uint32(f.g) << 16 | Uint32(f.b) << 8 | f.a;
                        ++i;
                    }
                    if (upright && (veil || c.src.w != int(c.dst.w) || c.src.h != int(c.dst.h))) {
                        op.texture = Scaled(c.sdl, op.src, int(c.dst.w), int(c.dst.h), veil);
                        op.src = {0, 0, int(c.dst.w), int(c.dst.h)};
                    }
                    break;
                }
                case Kind::GEOMETRY: {
                    // Glyphs and upright quads are rectangles: one copy each. Anything else stays triangles.
                    int tw = 0, th = 0;
                    SDL_QueryTexture(c.sdl, nullptr, nullptr, &tw, &th);
                    const stage::DrawBatch::Vertex* v = vertices.data() + c.firstVertex;
                    for (int q = 0; q + 3 < c.vertexCount; q += 4) {
                        const auto& a = v[q];
                        const auto& b = v[q + 2];
                        Op glyph;
                        glyph.kind = Op::COPY;
                        glyph.texture = c.sdl;
                        glyph.r = a.r, glyph.g = a.g, glyph.b = a.b, glyph.a = a.a;
                        glyph.src = {int(std::lround(std::min(a.u, b.u) * float(tw))), int(std::lround(std::min(a.v, b.v) * float(th))),
                                     int(std::lround(std::fabs(b.u - a.u) * float(tw))), int(std::lround(std::fabs(b.v - a.v) * float(th)))};
                        glyph.dst = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
                        _ops.push_back(glyph);
                    }
                    (void)indices;
                    continue;
                }
            }
            _ops.push_back(op);
        }
    }
    ~PixelLimit() {
        for (SDL_Texture* t : _owned) SDL_DestroyTexture(t);
    }

    void Draw() const {
        if (_clear) {
            SDL_SetRenderDrawColor(_renderer, _background.r, _background.g, _background.b, 255);
            SDL_RenderClear(_renderer);
        }
        for (const Op& op : _ops) {
            switch (op.kind) {
                case Op::CLIP:
                    SDL_RenderSetClipRect(_renderer, &op.clip);
                    break;
                case Op::UNCLIP:
                    SDL_RenderSetClipRect(_renderer, nullptr);
                    break;
                case Op::FILL:
                    SDL_SetRenderDrawBlendMode(_renderer, op.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(_renderer, op.r, op.g, op.b, op.a);
                    SDL_RenderFillRectF(_renderer, &op.dst);
                    break;
                case Op::COPY:
                    SDL_SetTextureColorMod(op.texture, op.r, op.g, op.b);
                    SDL_SetTextureAlphaMod(op.texture, op.a);
                    if (op.angle == 0 && op.flip == SDL_FLIP_NONE) {
                        SDL_RenderCopyF(_renderer, op.texture, &op.src, &op.dst);
                    } else {
                        SDL_RenderCopyExF(_renderer, op.texture, &op.src, &op.dst, op.angle, nullptr, op.flip);
                    }
                    SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                    SDL_SetTextureAlphaMod(op.texture, 255);
                    break;
            }
        }
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_RenderPresent(_renderer);
    }
    size_t Calls() const { return _ops.size(); }

private:
    struct Op {
        enum Kind { COPY, FILL, CLIP, UNCLIP } kind = COPY;
        SDL_Texture* texture = nullptr;
        SDL_Rect src{}, clip{};
        SDL_FRect dst{};
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        Uint8 r = 255, g = 255, b = 255, a = 255;
    };

    // The picture's part at its screen size (with a veil blended in), made once.
    SDL_Texture* Scaled(SDL_Texture* source, const SDL_Rect& src, int w, int h, Uint32 veil) {
        Uint32 format = 0;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr);
        SDL_GetTextureBlendMode(source, &mode);
        SDL_Texture* t = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!t) return source;
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetRenderTarget(_renderer, t);
        SDL_RenderCopy(_renderer, source, &src, nullptr);
        if (veil) {
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(_renderer, Uint8(veil >> 24), Uint8(veil >> 16), Uint8(veil >> 8), Uint8(veil));
            SDL_RenderFillRect(_renderer, nullptr);
        }
        SDL_SetRenderTarget(_renderer, nullptr);
        SDL_SetTextureBlendMode(source, mode);
        SDL_SetTextureBlendMode(t, mode);
        _owned.push_back(t);
        return t;
    }

    SDL_Renderer* _renderer;
    bool _clear = true;
    SDL_Color _background{0, 0, 0, 255};
    std::vector<Op> _ops;
    std::vector<SDL_Texture*> _owned;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Opens the pause dialog through the input queue; false when it does not show.
bool OpenPause() {
    stage::Object* pause = stage::World::FindByPath("EpisodeCanvas/PauseButton", true);
    const auto at = pause ? stage::SceneQuery::TapPoint(*pause) : std::nullopt;
    if (!at) return false;
    stage::InputQueue::PushMouseDown(*at);
    stage::FrameLoop::Step(FRAME);
    stage::InputQueue::PushMouseUp(*at);
    stage::FrameLoop::Advance(1.0, FRAME);
    stage::Object* dialog = stage::World::FindByPath("DialogsCanvas/LevelPausedDialog", true);
    return dialog && dialog->IsActiveInHierarchy();
}

struct Alternation {
    double engine = 0, limit = 0, paused = 0, pausedLimit = 0;
    size_t limitCalls = 0, pausedLimitCalls = 0;
};

// The engine's whole frame and the pixel limit of that frame, timed in turns in one process so
// the machine's noise falls on both: rounds of 20 frames each, medians of the rounds; then the
// same with the pause dialog open.
Alternation Alternate(int rounds) {
    using Clock = std::chrono::steady_clock;
    Alternation out;
    stage::LogCapture quiet;
    if (!BootEpisode()) {
        Shutdown();
        return out;
    }
    SDL_Renderer* renderer = stage::Graphics::GetRenderer();
    auto timeFrames = [](auto&& frame) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 20; ++i) frame();
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / 20;
    };
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && !OpenPause()) break;
        stage::FrameLoop::Step(FRAME);
        stage::Image engineFrame, limitFrame;
        stage::Graphics::ReadPixels(engineFrame);
        PixelLimit limit(renderer);
        limit.Draw();
        stage::Graphics::ReadPixels(limitFrame);
        // The limit must show the same picture: glyphs copied instead of filled as triangles may
        // differ at their edges.
        const stage::Image::Difference d = stage::Image::Compare(engineFrame, limitFrame, 2);
        std::printf("%s limit picture: %d pixels differ by more than 2 from the engine's (largest %d)\n",
                    pass == 0 ? "playing" : "paused", d.pixelsOverTolerance, d.maxChannelDelta);
        std::vector<double> engine, raw;
        for (int r = 0; r < rounds; ++r) {
            engine.push_back(timeFrames([] { stage::FrameLoop::Step(FRAME); }));
            raw.push_back(timeFrames([&] { limit.Draw(); }));
        }
        (pass == 0 ? out.engine : out.paused) = Median(engine);
        (pass == 0 ? out.limit : out.pausedLimit) = Median(raw);
        (pass == 0 ? out.limitCalls : out.pausedLimitCalls) = limit.Calls();
    }
    Shutdown();
    return out;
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

// Pictures of the playing and the paused frame with a fixed random seed, to compare drawing
// paths pixel for pixel: DIR/playing.png and DIR/paused.png.
int Shots(const std::string& folder) {
    stage::LogCapture quiet;
    stage::Random::Seed(7);
    if (!BootEpisode()) return 1;
    stage::Backend::RequestScreenshot(folder + "/playing.png");
    stage::FrameLoop::Step(FRAME);
    stage::Object* pause = stage::World::FindByPath("EpisodeCanvas/PauseButton", true);
    const auto at = pause ? stage::SceneQuery::TapPoint(*pause) : std::nullopt;
    if (!at) return 1;
    stage::InputQueue::PushMouseDown(*at);
    stage::FrameLoop::Step(FRAME);
    stage::InputQueue::PushMouseUp(*at);
    stage::FrameLoop::Advance(1.0, FRAME);
    stage::Backend::RequestScreenshot(folder + "/paused.png");
    stage::FrameLoop::Step(FRAME);
    Shutdown();
    return 0;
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
BENCHMARK(BM_ChapterLoad)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, std::free);
    if (argc > 1 && std::string(argv[1]) == "--cold-run") return ColdRun(start);
    if (argc > 2 && std::string(argv[1]) == "--shots") return Shots(argv[2]);
    if (argc > 2 && std::string(argv[1]) == "--steady") {
        // "--steady N [pause]": only N steady frames after the boot (with the pause dialog open
        // when a third word is given), for a heap profiler or callgrind to look at.
        stage::LogCapture quiet;
        if (!BootEpisode()) return 1;
        if (argc > 3 && !OpenPause()) return 1;
        const long before = sAllocations;
        const int frames = std::atoi(argv[2]);
        for (int i = 0; i < frames; ++i) stage::FrameLoop::Step(FRAME);
        std::printf("%.2f allocations a frame\n", double(sAllocations - before) / std::max(1, frames));
        Shutdown();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const Alternation alt = Alternate(15);
    if (alt.engine > 0 && alt.limit > 0) {
        std::printf("\nengine frame and pixel limit in turns, medians of 15 rounds of 20 frames:\n");
        std::printf("playing: engine %.3f ms (update and render), limit %.3f ms (%zu calls): engine / limit = %.3f (budget 1.10): %s\n",
                    alt.engine, alt.limit, alt.limitCalls, alt.engine / alt.limit, alt.engine / alt.limit <= 1.1 ? "within" : "OVER");
    }
    if (alt.paused > 0 && alt.pausedLimit > 0) {
        std::printf("paused: engine %.3f ms, limit %.3f ms (%zu calls): engine / limit = %.3f; paused / playing = %.3f (budget 1.00): %s\n",
                    alt.paused, alt.pausedLimit, alt.pausedLimitCalls, alt.paused / alt.pausedLimit, alt.paused / alt.engine,
                    alt.paused <= alt.engine ? "within" : "OVER");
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
        std::printf("separate runs: paused frame %.3f ms / playing frame %.3f ms = %.2f\n", paused, engine, paused / engine);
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
