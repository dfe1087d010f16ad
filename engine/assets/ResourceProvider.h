#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stage {

// A source of resource files by path: a folder on disk, or a mounted packed file. Paths are
// relative, '/'-separated and already checked safe by the resource layer.
class ResourceProvider {
public:
    virtual ~ResourceProvider() = default;

    // The file's bytes, or nothing when this source has no file at that exact path.
    virtual std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path) const = 0;
    // Whether the exact path exists, without reading it.
    virtual bool Contains(std::string_view path) const { return ReadBytes(path).has_value(); }
    // The path as this source spells it when it differs from `path` only in letter case.
    virtual std::optional<std::string> FindIgnoringCase(std::string_view /*path*/) const { return std::nullopt; }
    // For diagnostics: "folder assets/resources", "packed file Chapter_3".
    virtual std::string Describe() const = 0;
};

}  // namespace stage
