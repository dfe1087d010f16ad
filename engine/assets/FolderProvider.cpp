/*
 * Reads files below _root and finds the real spelling of a path whose letter case is off. The file
 * checks take an error_code, so their failures come back as nothing or false. FindIgnoringCase
 * returns a path relative to _root that can be handed to ReadBytes.
 */
#include "engine/assets/FolderProvider.h"

#include <fstream>
#include <system_error>

#include "engine/text/CaseMapping.h"

namespace stage {

std::optional<std::vector<uint8_t>> FolderProvider::ReadBytes(std::string_view path) const {
    // An absolute path would replace _root in operator/, so paths must be relative.
    const std::filesystem::path file = _root / std::filesystem::path(std::string(path));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // One read of the whole file into a buffer of its size, not a byte at a time.
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    if (in.bad()) return std::nullopt;
    // A file that changed size while it was read: what it holds now.
    bytes.resize(static_cast<size_t>(in.gcount()));
    // Picks up growth: if the size was 100 but 120 bytes are there now, read takes 100 and this
    // the other 20. After a shrink it is empty.
    const std::vector<uint8_t> rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

bool FolderProvider::Contains(std::string_view path) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(_root / std::filesystem::path(std::string(path)), ec);
}

std::optional<std::string> FolderProvider::FindIgnoringCase(std::string_view path) const {
    std::filesystem::path folder = _root;
    std::string found;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const bool last = slash == std::string_view::npos;
        const std::string segment(path.substr(start, last ? std::string_view::npos : slash - start));
        std::error_code ec;
        std::string match;
        // The asked spelling wins at each level; the folder is listed only when it is absent.
        if (std::filesystem::exists(folder / segment, ec)) {
            match = segment;
        } else {
            const std::string wanted = CaseMapping::ToLower(segment);
            std::filesystem::directory_iterator it(folder, ec);
            if (ec) return std::nullopt;
            // Sorted, so two spellings of one name always resolve the same way.
            std::string best;
            for (const auto& entry : it) {
                const std::string name = entry.path().filename().string();
                // Compares by bytes, so of "UI" and "Ui" the first is kept, whatever order the
                // listing has.
                if (CaseMapping::ToLower(name) == wanted && (best.empty() || name < best)) best = name;
            }
            if (best.empty()) return std::nullopt;
            match = best;
        }
        found += found.empty() ? match : "/" + match;
        folder /= match;
        if (last) break;
        start = slash + 1;
    }
    std::error_code ec;
    // The exists call above also accepts folders, so the end of the walk has to be checked for
    // being a file.
    if (!std::filesystem::is_regular_file(folder, ec)) return std::nullopt;
    return found;
}

}  // namespace stage
