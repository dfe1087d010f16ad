#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stage {

class PackedFile;

// The packed files the game has open, by name. Lookups across them go newest first, so a file
// mounted later wins over an older one holding the same path. Releasing a file only drops the
// registry's hold: whoever still has its shared_ptr (content made from it) keeps it readable,
// and bytes already read are the caller's own.
class PackedFileRegistry {
public:
    // Mounting a second file under a name releases the first. False for a null file or no name.
    bool Mount(std::string name, std::shared_ptr<PackedFile> file);
    std::shared_ptr<PackedFile> Get(std::string_view name) const;
    bool IsMounted(std::string_view name) const { return Get(name) != nullptr; }

    // The newest mounted file holding the entry, or null.
    std::shared_ptr<PackedFile> FindEntry(std::string_view path) const;
    std::optional<std::vector<uint8_t>> ReadEntry(std::string_view path) const;

    // False when nothing was mounted under the name.
    bool Release(std::string_view name);
    void ReleaseAll();
    // In mount order.
    std::vector<std::string> MountedNames() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::pair<std::string, std::shared_ptr<PackedFile>>> _mounted;  // oldest first
};

}  // namespace stage
