#pragma once
#include <cstddef>

namespace stage {

// Serves SDL's own memory requests up to a megabyte from recycled blocks of one reserved region,
// so the software renderer's temporaries (the turned copy of a picture, its surface and blit
// map, made and dropped every frame) cost no heap call in a steady frame. Larger requests (atlas
// pages) and blocks that were allocated before it was installed go to the allocator SDL had; a
// page-sized block is first touched from a few threads, so its memory arrives faster than SDL's
// own clearing would fault it in.
class SdlHeap {
public:
    // Wraps SDL's current memory functions; once per process, later calls do nothing.
    static void Install();
    static bool IsInstalled();
    // Bytes of the region handed out or waiting for reuse.
    static size_t UsedBytes();
};

}  // namespace stage
