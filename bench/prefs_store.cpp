// What a preference set and a get cost the game: a set is a committed, synced transaction; a
// get is one cached lookup. Run with repetitions so the medians are reported.
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A store in a fresh temporary folder, removed afterwards.
class ScratchStore {
public:
    ScratchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) _folder = pattern;
        _store = std::make_unique<stage::PreferenceStore>(_folder + "/prefs.db");
        for (int i = 0; i < 500; ++i) _store->SetInt("com.studio.hog.key" + std::to_string(i), i);
    }
    ~ScratchStore() {
        _store.reset();
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }
    stage::PreferenceStore& Store() { return *_store; }

private:
    std::string _folder;
    std::unique_ptr<stage::PreferenceStore> _store;
};

void BM_PreferenceSet(benchmark::State& state) {
    ScratchStore scratch;
    int32_t coins = 0;
    for (auto _ : state) benchmark::DoNotOptimize(scratch.Store().SetInt("com.studio.hog.coins", ++coins));
}
BENCHMARK(BM_PreferenceSet)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_PreferenceGet(benchmark::State& state) {
    ScratchStore scratch;
    scratch.Store().SetInt("com.studio.hog.coins", 250);
    for (auto _ : state) benchmark::DoNotOptimize(scratch.Store().GetInt("com.studio.hog.coins", 0));
}
BENCHMARK(BM_PreferenceGet)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_PreferenceGetString(benchmark::State& state) {
    ScratchStore scratch;
    scratch.Store().SetString("com.studio.hog.language", "fr");
    for (auto _ : state) benchmark::DoNotOptimize(scratch.Store().GetString("com.studio.hog.language", "en"));
}
BENCHMARK(BM_PreferenceGetString)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
