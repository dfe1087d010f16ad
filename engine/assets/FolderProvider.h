#pragma once
#include <filesystem>

#include "engine/assets/ResourceProvider.h"

namespace stage {

// Resource files under one folder on disk (assets/resources, or the pipeline's generated
// resources). A case-insensitive lookup walks the path one folder at a time.
class FolderProvider : public ResourceProvider {
public:
    explicit FolderProvider(std::filesystem::path root) : _root(std::move(root)) {}

    std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path) const override;
    bool Contains(std::string_view path) const override;
    std::optional<std::string> FindIgnoringCase(std::string_view path) const override;
    std::string Describe() const override { return "folder " + _root.string(); }

    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

}  // namespace stage
