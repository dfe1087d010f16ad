#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace stage {

// The table of contents of a packed file, read from its "manifest.json":
//   {"format": 1, "name": "Chapter_3", "entries": [{"path": ..., "size": N, "sha256": "hex"}]}
// Parse accepts only that shape: safe relative paths, no duplicates, 64-digit digests, no
// unknown fields. The archive is then checked against it entry by entry.
class PackedManifest {
public:
    static constexpr const char* FILE_NAME = "manifest.json";
    static constexpr int FORMAT = 1;

    struct Entry {
        std::string path;
        uint64_t size = 0;
        std::string sha256;  // lower-case hex
    };

    // Nullopt with the reason in error when the text is not a manifest of this shape.
    static std::optional<PackedManifest> Parse(std::span<const uint8_t> json, std::string& error);

    const std::string& Name() const { return _name; }
    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::string _name;
    std::vector<Entry> _entries;
};

}  // namespace stage
