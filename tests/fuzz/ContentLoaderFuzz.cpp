// Feeds arbitrary text to the content loader as a scene, a template and a data asset: content
// from a download must give a clean error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets/ContentLoader.h"
#include "engine/assets/ContentReport.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        stage::Log::SetSink([](std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        stage::ContentReport report;
        auto roots = stage::ContentLoader::LoadSceneRoots("fuzz.scene.json", text, report);
    }
    {
        stage::ContentReport report;
        auto tree = stage::ContentLoader::LoadObjectTree("fuzz.template.json", text, report);
    }
    {
        stage::ContentReport report;
        auto asset = stage::ContentLoader::LoadDataAsset("fuzz.asset.json", text, report, "fuzz", "fuzz");
    }
    return 0;
}
