// What drawing an episode's sprites costs on the software renderer: 500 sprites from three atlas
// pages at 1280x720 through the engine's draw path (collect, sort, transform, batch), against a
// raw SDL loop that sends the same quads as vertex arrays with SDL_RenderGeometry, and a raw loop
// of one SDL_RenderCopyEx per sprite (the calls the engine makes on this renderer). Then 2,000
// and 10,000 small sprites against raw copies of the same, timed in turns (budget 1.3), and
// 10,000 beside the screen against the raw loop's rejection of them (budget 2). Also the cost of
// one pointer pick among 400 colliders. Prints the medians and the ratios.
#include "bench/MedianReporter.h"
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/backend/Screen.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/PointerDispatch.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int SPRITES = 500;
constexpr int PAGES = 3;
constexpr int FRAME_PX = 64;
constexpr int GRID = 8;  // 8 x 8 frames on a 512 x 512 page

// A page of coloured frames with the table the art pipeline writes for it.
std::shared_ptr<stage::SpriteAtlas> MakeAtlas(int page) {
    stage::Image image(FRAME_PX * GRID, FRAME_PX * GRID);
    std::string table = "{\"texture\":\"bench_" + std::to_string(page) + ".png\",\"width\":512,\"height\":512,\"frames\":{";
    for (int f = 0; f < GRID * GRID; ++f) {
        const int fx = (f % GRID) * FRAME_PX, fy = (f / GRID) * FRAME_PX;
        for (int y = 0; y < FRAME_PX; ++y) {
            for (int x = 0; x < FRAME_PX; ++x) {
                // A round picture with a transparent surround, as object pictures are.
                const int dx = x - FRAME_PX / 2, dy = y - FRAME_PX / 2;
                const bool inside = dx * dx + dy * dy < (FRAME_PX / 2) * (FRAME_PX / 2);
                const uint8_t p[4] = {uint8_t(60 * page + f * 3), uint8_t(255 - f * 4), uint8_t(x * 4), uint8_t(inside ? 255 : 0)};
                image.SetPixel(fx + x, fy + y, p);
            }
        }
        table += (f ? "," : "") + std::string("\"frame") + std::to_string(f) + "\":{\"rect\":[" + std::to_string(fx) + "," +
                 std::to_string(fy) + ",64,64],\"pivot\":[0.5,0.5],\"pixelsPerUnit\":50,\"sourceSize\":[64,64]}";
    }
    table += "}}";
    return stage::SpriteAtlas::Parse(table, stage::Texture::FromImage(image, "bench_" + std::to_string(page)),
                                     "bench page " + std::to_string(page));
}

struct Scene {
    std::vector<std::shared_ptr<stage::SpriteAtlas>> atlases;
    stage::Camera* camera = nullptr;
};

// `count` sprites spread over the screen (or all beside it), turned and scaled by `scale` and a
// little more, each page in its own order so the frame draws in three texture runs (as a
// chapter's layers do).
Scene BuildScene(int count = SPRITES, float scale = 1.0f, bool offScreen = false) {
    stage::FrameLoop::ResetForTests();
    stage::Random::Seed(7);
    stage::Backend::Start({stage::BackendOptions::Kind::HEADLESS, WIDTH, HEIGHT});
    Scene scene;
    for (int p = 0; p < PAGES; ++p) scene.atlases.push_back(MakeAtlas(p));
    stage::Object* cam = stage::Object::Create("Main Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    scene.camera = cam->AddComponent<stage::Camera>();
    scene.camera->SetMain(true);
    const float halfW = scene.camera->GetHalfWidth(), halfH = scene.camera->GetOrthographicSize();
    for (int i = 0; i < count; ++i) {
        const int page = i % PAGES;
        stage::Object* o = stage::Object::Create("Sprite");
        const float x = stage::Random::Range(-halfW, halfW) + (offScreen ? 3 * halfW : 0);
        o->GetTransform().SetPosition({x, stage::Random::Range(-halfH, halfH), 0});
        o->GetTransform().SetRotation(stage::Random::Range(0.0f, 30.0f));
        o->GetTransform().SetLocalScale(scale * stage::Random::Range(0.8f, 1.2f));
        auto* r = o->AddComponent<stage::SpriteRenderer>();
        r->SetSprite(scene.atlases[size_t(page)]->Find("frame" + std::to_string(i % (GRID * GRID))));
        r->SetSortingOrder(page);
    }
    stage::FrameLoop::Step(1.0f / 60);  // start pass and the first upload of the pages
    return scene;
}

void BM_EngineDrawPath(benchmark::State& state) {
    Scene scene = BuildScene();
    SDL_Renderer* renderer = stage::Graphics::GetRenderer();
    for (auto _ : state) {
        stage::Graphics::RenderFrame(*scene.camera);
        SDL_RenderPresent(renderer);
    }
    state.counters["geometry_calls"] = stage::Graphics::LastFrameStats().geometryCalls;
    state.counters["copies"] = stage::Graphics::LastFrameStats().copies;
    stage::Backend::Stop();
    stage::FrameLoop::ResetForTests();
}

// The same draw order, vertices and texture runs, computed once and sent straight to SDL.
void BM_RawGeometryBaseline(benchmark::State& state) {
    Scene scene = BuildScene();
    SDL_Renderer* renderer = stage::Graphics::GetRenderer();
    struct Run {
        SDL_Texture* texture;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Run> runs(PAGES);
    std::vector<stage::SpriteRenderer*> sprites = stage::World::FindObjectsOfType<stage::SpriteRenderer>();
    for (stage::SpriteRenderer* r : sprites) {
        const int page = r->GetSortingOrder();
        Run& run = runs[size_t(page)];
        run.texture = r->GetSprite()->GetTexturePtr()->GetSdlTexture();
        const stage::Bounds local = r->GetSprite()->GetBounds();
        const stage::Rect rect = r->GetSprite()->GetRect();
        const float u0 = rect.x / 512, u1 = (rect.x + rect.width) / 512, v0 = rect.y / 512, v1 = (rect.y + rect.height) / 512;
        const stage::Vec3 corners[4] = {{local.Min().x, local.Min().y, 0}, {local.Max().x, local.Min().y, 0},
                                        {local.Max().x, local.Max().y, 0}, {local.Min().x, local.Max().y, 0}};
        const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        const int base = int(run.vertices.size());
        for (int c = 0; c < 4; ++c) {
            const stage::Vec3 s = scene.camera->WorldToScreen(r->GetTransform().TransformPoint(corners[c]));
            run.vertices.push_back({{s.x, HEIGHT - s.y}, {255, 255, 255, 255}, {uv[c][0], uv[c][1]}});
        }
        for (int k : {0, 1, 2, 0, 2, 3}) run.indices.push_back(base + k);
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Run& run : runs) {
            SDL_RenderGeometry(renderer, run.texture, run.vertices.data(), int(run.vertices.size()), run.indices.data(),
                               int(run.indices.size()));
        }
        SDL_RenderPresent(renderer);
    }
    stage::Backend::Stop();
    stage::FrameLoop::ResetForTests();
}

// One copy call per sprite, the way a plain SDL game would draw them.
void BM_RawCopyBaseline(benchmark::State& state) {
    Scene scene = BuildScene();
    SDL_Renderer* renderer = stage::Graphics::GetRenderer();
    struct Copy {
        SDL_Texture* texture;
        SDL_Rect src;
        SDL_FRect dst;
        double angle;
    };
    std::vector<Copy> copies;
    std::vector<stage::SpriteRenderer*> sprites = stage::World::FindObjectsOfType<stage::SpriteRenderer>();
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](auto* a, auto* b) { return a->GetSortingOrder() < b->GetSortingOrder(); });
    for (stage::SpriteRenderer* r : sprites) {
        const stage::Rect rect = r->GetSprite()->GetRect();
        const stage::Vec3 centre = scene.camera->WorldToScreen(r->GetTransform().GetPosition());
        const float size = r->GetSprite()->GetSize().x * r->GetTransform().GetLossyScale().x * HEIGHT / 10.0f;
        copies.push_back({r->GetSprite()->GetTexturePtr()->GetSdlTexture(),
                          {int(rect.x), int(rect.y), int(rect.width), int(rect.height)},
                          {centre.x - size / 2, HEIGHT - centre.y - size / 2, size, size},
                          -double(r->GetTransform().GetRotation())});
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Copy& c : copies) SDL_RenderCopyExF(renderer, c.texture, &c.src, &c.dst, c.angle, nullptr, SDL_FLIP_NONE);
        SDL_RenderPresent(renderer);
    }
    stage::Backend::Stop();
    stage::FrameLoop::ResetForTests();
}

// The engine's frame and raw copies of the same sprites timed in turns in one process (rounds of
// five frames, medians of the rounds), so the machine's noise falls on both. Small sprites.
struct Turns {
    double engine = 0, raw = 0;
};

Turns Alternate(int count, bool offScreen) {
    using Clock = std::chrono::steady_clock;
    Scene scene = BuildScene(count, 0.3f, offScreen);
    SDL_Renderer* renderer = stage::Graphics::GetRenderer();
    struct Copy {
        SDL_Texture* texture;
        SDL_Rect src;
        SDL_FRect dst;
        double angle;
        float x, y, radius;  // world centre and the radius that holds the turned picture
    };
    std::vector<Copy> copies;
    std::vector<stage::SpriteRenderer*> sprites = stage::World::FindObjectsOfType<stage::SpriteRenderer>();
    std::stable_sort(sprites.begin(), sprites.end(), [](auto* a, auto* b) { return a->GetSortingOrder() < b->GetSortingOrder(); });
    const float halfW = scene.camera->GetHalfWidth(), halfH = scene.camera->GetOrthographicSize();
    for (stage::SpriteRenderer* r : sprites) {
        const stage::Rect rect = r->GetSprite()->GetRect();
        const stage::Vec3 centre = scene.camera->WorldToScreen(r->GetTransform().GetPosition());
        const float size = r->GetSprite()->GetSize().x * r->GetTransform().GetLossyScale().x * HEIGHT / 10.0f;
        copies.push_back({r->GetSprite()->GetTexturePtr()->GetSdlTexture(),
                          {int(rect.x), int(rect.y), int(rect.width), int(rect.height)},
                          {centre.x - size / 2, HEIGHT - centre.y - size / 2, size, size},
                          -double(r->GetTransform().GetRotation()), r->GetTransform().GetPosition().x,
                          r->GetTransform().GetPosition().y, size * 0.7072f * 10.0f / HEIGHT});
    }
    auto time = [](auto&& frame) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 5; ++i) frame();
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / 5;
    };
    std::vector<double> engine, raw;
    for (int round = 0; round < 15; ++round) {
        engine.push_back(time([&] {
            stage::Graphics::RenderFrame(*scene.camera);
            SDL_RenderPresent(renderer);
        }));
        raw.push_back(time([&] {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            // A plain program's rejection: each sprite's circle against the view, then the copy.
            for (const Copy& c : copies) {
                if (c.x + c.radius < -halfW || c.x - c.radius > halfW || c.y + c.radius < -halfH || c.y - c.radius > halfH) {
                    continue;
                }
                SDL_RenderCopyExF(renderer, c.texture, &c.src, &c.dst, c.angle, nullptr, SDL_FLIP_NONE);
            }
            SDL_RenderPresent(renderer);
        }));
    }
    stage::Backend::Stop();
    stage::FrameLoop::ResetForTests();
    std::sort(engine.begin(), engine.end());
    std::sort(raw.begin(), raw.end());
    return {engine[engine.size() / 2], raw[raw.size() / 2]};
}

// One press resolved among 400 overlapping colliders with renderers in mixed layers.
void BM_PickAmong400Colliders(benchmark::State& state) {
    stage::FrameLoop::ResetForTests();
    stage::Random::Seed(11);
    stage::Screen::SetSize(1920, 1080);
    stage::Object* cam = stage::Object::Create("Main Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<stage::Camera>();
    const char* layers[] = {"Default", "canvas", "miniGame"};
    for (int i = 0; i < 400; ++i) {
        stage::Object* o = stage::Object::Create("Findable");
        o->GetTransform().SetPosition({stage::Random::Range(-8.0f, 8.0f), stage::Random::Range(-4.5f, 4.5f), 0});
        o->GetTransform().SetRotation(stage::Random::Range(0.0f, 360.0f));
        auto* r = o->AddComponent<stage::SpriteRenderer>();
        r->SetSortingLayerName(layers[i % 3]);
        r->SetSortingOrder(i % 7);
        o->AddComponent<stage::BoxCollider2D>()->SetSize({1.5f, 1.5f});
    }
    stage::FrameLoop::Step(1.0f / 60);
    int hits = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(stage::PointerDispatch::Pick({960, 540}, *camera));
        ++hits;
    }
    benchmark::DoNotOptimize(hits);
    stage::FrameLoop::ResetForTests();
    stage::Screen::Reset();
}

}  // namespace

BENCHMARK(BM_EngineDrawPath)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawGeometryBaseline)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawCopyBaseline)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_PickAmong400Colliders)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--steady") {
        // "--steady N [off]": only N frames of 10,000 small sprites (beside the screen when a third
        // word is given), for a profiler to look at.
        Scene scene = BuildScene(10000, 0.3f, argc > 3);
        for (int i = 0, frames = std::atoi(argv[2]); i < frames; ++i) {
            stage::Graphics::RenderFrame(*scene.camera);
            SDL_RenderPresent(stage::Graphics::GetRenderer());
        }
        stage::Backend::Stop();
        stage::FrameLoop::ResetForTests();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double engine = reporter.medians["BM_EngineDrawPath"];
    const double geometry = reporter.medians["BM_RawGeometryBaseline"];
    const double copy = reporter.medians["BM_RawCopyBaseline"];
    if (engine > 0 && geometry > 0) {
        std::printf("\nmedian frame: engine %.3f ms, raw geometry %.3f ms, raw copy %.3f ms\n", engine, geometry, copy);
        // On the software renderer the engine draws rectangles as copies, so the copy loop is the
        // baseline issuing the same calls; the geometry loop shows what triangles alone cost.
        const double best = copy > 0 && copy < geometry ? copy : geometry;
        const double ratio = engine / best;
        std::printf("engine / fastest raw baseline = %.3f (budget 1.30): %s\n", ratio, ratio <= 1.3 ? "within" : "OVER");
        std::printf("engine / raw geometry = %.3f, engine / raw copy = %.3f\n", engine / geometry, copy > 0 ? engine / copy : 0.0);
    }
    std::printf("\nsmall sprites, engine frame and raw copies in turns (medians of 15 rounds):\n");
    const struct {
        int count;
        bool offScreen;
        double budget;
    } cases[] = {{2000, false, 1.3}, {10000, false, 1.3}, {10000, true, 2.0}};
    for (const auto& c : cases) {
        const Turns t = Alternate(c.count, c.offScreen);
        std::printf("%5d sprites %s: engine %.3f ms, raw %.3f ms, engine / raw = %.3f (budget %.1f): %s\n", c.count,
                    c.offScreen ? "off screen" : "on screen ", t.engine, t.raw, t.engine / t.raw, c.budget,
                    t.engine / t.raw <= c.budget ? "within" : "OVER");
    }
    const double pick = reporter.medians["BM_PickAmong400Colliders"];
    if (pick > 0) std::printf("one pick among 400 colliders: %.2f us (median)\n", pick);
    benchmark::Shutdown();
    return 0;
}
