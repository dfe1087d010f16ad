/*
 * Keeps packed files under unique names in mount order, with one mutex around the list. Lookups by
 * path start from the newest mount, so it hides equal paths in older ones. Files are handed out as
 * shared pointers, so one in use stays open after its name is released.
 */
#include "engine/assets/pack/PackedFileRegistry.h"

#include "engine/assets/pack/PackedFile.h"

#include <algorithm>

namespace stage {

bool PackedFileRegistry::Mount(std::string name, std::shared_ptr<PackedFile> file) {
    if (!file || name.empty()) return false;
    std::shared_ptr<PackedFile> replaced;  // let go outside the lock
    std::lock_guard lock(_mutex);
    const auto same = std::find_if(_mounted.begin(), _mounted.end(), [&](const auto& m) { return m.first == name; });
    if (same != _mounted.end()) {
        replaced = std::move(same->second);
        _mounted.erase(same);
    }
    // Erasing and appending, instead of replacing in place, makes a remounted name the newest: A,
    // B with A mounted again becomes B, A.
    _mounted.emplace_back(std::move(name), std::move(file));
    return true;
}

std::shared_ptr<PackedFile> PackedFileRegistry::Get(std::string_view name) const {
    std::lock_guard lock(_mutex);
    for (const auto& [mountedName, file] : _mounted) {
        if (mountedName == name) return file;
    }
    return nullptr;
}

std::shared_ptr<PackedFile> PackedFileRegistry::FindEntry(std::string_view path) const {
    std::lock_guard lock(_mutex);
    for (auto it = _mounted.rbegin(); it != _mounted.rend(); ++it) {
        if (it->second->HasEntry(path)) return it->second;
    }
    return nullptr;
}

std::optional<std::vector<uint8_t>> PackedFileRegistry::ReadEntry(std::string_view path) const {
    // Inflating happens outside the lock; the shared_ptr keeps the file open meanwhile.
    const std::shared_ptr<PackedFile> file = FindEntry(path);
    if (!file) return std::nullopt;
    return file->ReadEntry(path);
}

bool PackedFileRegistry::Release(std::string_view name) {
    // Declared before the lock and so destroyed after it: if this is the last reference, the
    // archive closes with the mutex already free.
    std::shared_ptr<PackedFile> released;
    std::lock_guard lock(_mutex);
    const auto found = std::find_if(_mounted.begin(), _mounted.end(), [&](const auto& m) { return m.first == name; });
    if (found == _mounted.end()) return false;
    released = std::move(found->second);
    _mounted.erase(found);
    return true;
}

void PackedFileRegistry::ReleaseAll() {
    decltype(_mounted) released;
    std::lock_guard lock(_mutex);
    // The swap empties the list in one step; the files themselves are dropped after the unlock.
    released.swap(_mounted);
}

std::vector<std::string> PackedFileRegistry::MountedNames() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> names;
    for (const auto& [name, file] : _mounted) names.push_back(name);
    return names;
}

}  // namespace stage
