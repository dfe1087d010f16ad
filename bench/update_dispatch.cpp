// What one frame costs per component: the update and late-update dispatch plus resuming one
// waiting routine per component, for 10,000 components.
#include <benchmark/benchmark.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Object.h"

namespace {

struct Ticker : stage::Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

// Adds one per resume and has no end of its own, so each routine stays waiting throughout the run.
stage::Routine Loop(int* counter) {
    for (;;) {
        co_await stage::NextFrame();
        ++*counter;
    }
}

void BM_FrameWithComponentsAndRoutines(benchmark::State& state) {
    stage::FrameLoop::ResetForTests();
    const int count = int(state.range(0));
    const bool withRoutines = state.range(1) != 0;
    // Sized once up front, because the routines keep pointers to its elements and a growing vector
    // would move them.
    std::vector<int> counters(size_t(count), 0);
    for (int i = 0; i < count; ++i) {
        stage::Object* o = stage::Object::Create("Ticker");
        auto* t = o->AddComponent<Ticker>();
        if (withRoutines) t->StartRoutine(Loop(&counters[size_t(i)]));
    }
    stage::FrameLoop::Step(1.0f / 60);  // start pass
    for (auto _ : state) {
        stage::FrameLoop::Step(1.0f / 60);
    }
    // The inverted rate is measured time over iterations times count: 100 frames of 10,000
    // components divide the time by 1,000,000.
    state.counters["ns_per_component"] =
        benchmark::Counter(double(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    stage::FrameLoop::ResetForTests();
}

}  // namespace

// The second argument turns the routines on, so the gap between the two runs is their cost.
BENCHMARK(BM_FrameWithComponentsAndRoutines)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
