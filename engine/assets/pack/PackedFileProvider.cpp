/*
 * Answers resource lookups from one packed file by putting a prefix, chosen once at construction,
 * before each path; without a file, lookups find nothing.
 */
#include "engine/assets/pack/PackedFileProvider.h"

#include "engine/assets/pack/PackedFile.h"
#include "engine/text/CaseMapping.h"

namespace stage {

PackedFileProvider::PackedFileProvider(std::shared_ptr<PackedFile> file) : _file(std::move(file)) {
    if (!_file) return;
    for (const std::string& path : _file->EntryPaths()) {
        // One match decides for the whole archive: "a.png" is then looked up as "resources/a.png",
        // and entries outside that folder are out of reach.
        if (path.starts_with("resources/")) {
            _prefix = "resources/";
            break;
        }
    }
}

std::optional<std::vector<uint8_t>> PackedFileProvider::ReadBytes(std::string_view path) const {
    if (!_file) return std::nullopt;
    return _file->ReadEntry(_prefix + std::string(path));
}

bool PackedFileProvider::Contains(std::string_view path) const {
    return _file && _file->HasEntry(_prefix + std::string(path));
}

std::optional<std::string> PackedFileProvider::FindIgnoringCase(std::string_view path) const {
    if (!_file) return std::nullopt;
    const std::string wanted = CaseMapping::ToLower(_prefix + std::string(path));
    for (const std::string& entry : _file->EntryPaths()) {
        if (entry.size() < _prefix.size() || entry.compare(0, _prefix.size(), _prefix) != 0) continue;
        // Returns the archive's own spelling without the prefix, ready for ReadBytes. If several
        // entries differ only in case, the first in sorted order wins.
        if (CaseMapping::ToLower(entry) == wanted) return entry.substr(_prefix.size());
    }
    return std::nullopt;
}

std::string PackedFileProvider::Describe() const { return "packed file " + (_file ? _file->Name() : std::string("?")); }

}  // namespace stage
