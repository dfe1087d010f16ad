// Feeds arbitrary bytes to the packed-file reader, as a hostile download would, and reads back
// whatever it accepts.
#include "engine/assets/pack/PackedFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const stage::PackedFileLimits limits{.maxTotalSize = 8 << 20, .maxEntrySize = 4 << 20, .maxManifestSize = 1 << 20,
                                         .maxEntries = 256};
    std::string error;
    const auto file = stage::PackedFile::OpenBytes(std::vector<uint8_t>(data, data + size), &error, limits);
    if (!file) return 0;
    for (const std::string& path : file->EntryPaths()) {
        if (!file->ReadEntry(path)) __builtin_trap();  // accepted once, it must read back
    }
    return 0;
}
