#pragma once
#include <memory>
#include <string>

#include "engine/assets/ResourceProvider.h"

namespace stage {

class PackedFile;

// Lets the resource layer read from a packed file: mount it with Resources::Mount and its
// templates, data assets, sprites and clips load by path like those in the folders. Entries
// kept under "resources/" in the archive are found without that prefix.
class PackedFileProvider : public ResourceProvider {
public:
    explicit PackedFileProvider(std::shared_ptr<PackedFile> file);

    std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path) const override;
    bool Contains(std::string_view path) const override;
    std::optional<std::string> FindIgnoringCase(std::string_view path) const override;
    std::string Describe() const override;

    const std::shared_ptr<PackedFile>& File() const { return _file; }

private:
    std::shared_ptr<PackedFile> _file;
    std::string _prefix;
};

}  // namespace stage
