#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace stage {

// How much room is left for downloads: the space an ordinary (non-root) process may still use on
// the file system that holds a folder.
class StorageStats {
public:
    // Available bytes on the data folder's file system; nothing when the system cannot tell.
    static std::optional<std::uint64_t> AvailableBytes();
    // The same for the file system holding this folder.
    static std::optional<std::uint64_t> AvailableBytes(const std::string& folder);
};

}  // namespace stage
