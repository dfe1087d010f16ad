#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stage {

class PackedFileOpen;

// Ceilings on what one packed file may hold, checked before anything is inflated.
struct PackedFileLimits {
    uint64_t maxTotalSize = uint64_t(256) << 20;  // all entries, uncompressed
    uint64_t maxEntrySize = uint64_t(64) << 20;
    uint64_t maxManifestSize = uint64_t(1) << 20;
    uint64_t maxEntries = 10000;
};

// One packed asset file: a zip archive of resources in the layout of assets/ plus a
// manifest.json naming every entry with its size and SHA-256. Downloaded files are untrusted,
// so opening checks everything before the game sees any of it: each path is a safe relative
// path, each entry is listed exactly once on both sides, sizes and digests match, the limits
// hold. Reading an entry checks its size, checksum and digest again (a file on disk may change
// under us). Entries are bytes only; nothing in a file is ever run.
class PackedFile {
public:
    // Synchronous opens for tools; the game uses the asynchronous ones. Null with the reason in
    // *error when the file is refused.
    static std::shared_ptr<PackedFile> Open(const std::string& path, std::string* error = nullptr,
                                            const PackedFileLimits& limits = {});
    static std::shared_ptr<PackedFile> OpenBytes(std::vector<uint8_t> bytes, std::string* error = nullptr,
                                                 const PackedFileLimits& limits = {});
    // The reading and checking happen on a worker thread; routines co_await the result.
    static std::shared_ptr<PackedFileOpen> OpenAsync(std::string path, const PackedFileLimits& limits = {});
    static std::shared_ptr<PackedFileOpen> OpenBytesAsync(std::vector<uint8_t> bytes,
                                                          const PackedFileLimits& limits = {});

    ~PackedFile();
    PackedFile(const PackedFile&) = delete;
    PackedFile& operator=(const PackedFile&) = delete;

    // The manifest's name ("Chapter_3").
    const std::string& Name() const { return _name; }
    bool HasEntry(std::string_view path) const;
    // The entry's bytes, or nullopt when it is absent or no longer matches its manifest line.
    std::optional<std::vector<uint8_t>> ReadEntry(std::string_view path) const;
    // Every entry but the manifest, sorted.
    std::vector<std::string> EntryPaths() const;
    uint64_t TotalSize() const { return _totalSize; }

    // Called with the share done (0..1); returning false abandons the open.
    using ProgressFn = std::function<bool(float)>;

private:
    struct Archive;
    struct Entry {
        uint64_t size = 0;
        std::string sha256;
        uint64_t directoryOffset = 0;  // where minizip finds it again
        uint64_t entryNumber = 0;
    };

    PackedFile() = default;
    static std::shared_ptr<PackedFile> Load(std::unique_ptr<Archive> archive, const PackedFileLimits& limits,
                                            std::string& error, const ProgressFn& progress);
    static std::unique_ptr<Archive> ArchiveOfPath(const std::string& path);
    static std::unique_ptr<Archive> ArchiveOfBytes(std::vector<uint8_t> bytes);

    std::string _name;
    std::map<std::string, Entry, std::less<>> _entries;
    uint64_t _totalSize = 0;
    std::unique_ptr<Archive> _archive;
    mutable std::mutex _mutex;  // minizip keeps one current entry per archive

    friend class PackedFileOpen;
};

}  // namespace stage
