/*
 * Asks statvfs about a folder's file system and multiplies free blocks by block size, giving
 * nothing when the call fails.
 */
#include "engine/platform/StorageStats.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace stage {

std::optional<std::uint64_t> StorageStats::AvailableBytes() { return AvailableBytes(DataFolder::Path()); }

std::optional<std::uint64_t> StorageStats::AvailableBytes(const std::string& folder) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0) {
        Log::Write("PLATFORM", "No storage figures for " + folder + ": " + std::strerror(errno));
        return std::nullopt;
    }
    // Blocks available to unprivileged users, in fragment-size units; saturate rather than wrap.
    const std::uint64_t blockSize = info.f_frsize ? info.f_frsize : info.f_bsize;
    const std::uint64_t blocks = info.f_bavail;
    // Dividing the maximum finds the overflow without causing it: with 4096-byte units the limit
    // is 2^52 - 1 blocks, and one more would wrap to 0.
    if (blockSize != 0 && blocks > std::numeric_limits<std::uint64_t>::max() / blockSize) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return blocks * blockSize;
}

}  // namespace stage
