// Feeds arbitrary text to the manifest parser; most archives the reader fuzzer makes never get
// as far as a manifest, so this one goes straight at it.
#include "engine/assets/ResourcePath.h"
#include "engine/assets/pack/PackedManifest.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto manifest = stage::PackedManifest::Parse({data, size}, error);
    if (!manifest) return 0;
    for (const auto& entry : manifest->Entries()) {
        if (!stage::IsSafeResourcePath(entry.path) || entry.sha256.size() != 64) __builtin_trap();
    }
    return 0;
}
