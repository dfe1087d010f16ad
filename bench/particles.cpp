// What the episode's particle effects cost on the software renderer at 1280x720: 20 systems of
// 100 live particles each (sparkles around found objects, dust over a room), updated and drawn
// through the whole frame (update, render, present), against the same frame with the systems
// hidden. Prints the medians per frame and the share the particles take.
#include "bench/MedianReporter.h"
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int SYSTEMS = 20;
constexpr int PARTICLES = 100;
constexpr float FRAME = 1.0f / 60;

// Twenty systems spread over the screen, each emitting 100 a second that live one second, so
// about 100 are alive in each once they have run for a second.
std::vector<stage::Object*> BuildScene() {
    stage::FrameLoop::ResetForTests();
    stage::Random::Seed(3);
    stage::Backend::Start({stage::BackendOptions::Kind::HEADLESS, WIDTH, HEIGHT});
    stage::Object* cam = stage::Object::Create("Main Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<stage::Camera>();
    camera->SetMain(true);
    std::vector<stage::Object*> systems;
    for (int i = 0; i < SYSTEMS; ++i) {
        stage::Object* o = stage::Object::Create("Sparkles " + std::to_string(i));
        o->GetTransform().SetPosition({-7.5f + float(i % 5) * 3.75f, -3.0f + float(i / 5) * 2.0f, 0});
        o->SetActive(false);
        auto* ps = o->AddComponent<stage::ParticleSystem>();
        ps->maxParticles = PARTICLES;
        ps->rateOverTime = float(PARTICLES);
        ps->startLifetime = {1, 1};
        ps->startSpeed = {0.5f, 1.5f};
        ps->startSize = {0.1f, 0.3f};
        ps->angularSpeed = {-90, 90};
        ps->gravity = {0, -1};
        ps->shape = stage::ParticleSystem::Shape::CIRCLE;
        ps->colorOverLifetime = {stage::Color(1, 0.9f, 0.5f, 1), stage::Color(1, 0.6f, 0.2f, 0)};
        ps->sizeOverLifetime = {0.5f, 1.5f};
        ps->randomSeed = uint32_t(100 + i);
        o->SetActive(true);
        systems.push_back(o);
    }
    // Run them up to their steady count.
    for (int f = 0; f < 90; ++f) stage::FrameLoop::Step(FRAME);
    return systems;
}

void Finish() {
    stage::Backend::Stop();
    stage::FrameLoop::ResetForTests();
}

void BM_ParticleFrame(benchmark::State& state) {
    std::vector<stage::Object*> systems = BuildScene();
    for (auto _ : state) stage::FrameLoop::Step(FRAME);
    size_t alive = 0;
    for (stage::Object* o : systems) alive += o->GetComponent<stage::ParticleSystem>()->ParticleCount();
    state.counters["particles"] = double(alive);
    state.counters["quads"] = stage::Graphics::LastFrameStats().quads;
    Finish();
}

// The same frame with the systems hidden: clearing and presenting the screen.
void BM_EmptyFrame(benchmark::State& state) {
    std::vector<stage::Object*> systems = BuildScene();
    for (stage::Object* o : systems) o->SetActive(false);
    for (auto _ : state) stage::FrameLoop::Step(FRAME);
    Finish();
}

}  // namespace

BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double particles = reporter.medians["BM_ParticleFrame"];
    const double empty = reporter.medians["BM_EmptyFrame"];
    if (particles > 0 && empty > 0) {
        std::printf("\nmedian frame: %d systems x %d particles %.3f ms, empty frame %.3f ms (ratio %.2f)\n", SYSTEMS,
                    PARTICLES, particles, empty, particles / empty);
    }
    benchmark::Shutdown();
    return 0;
}
