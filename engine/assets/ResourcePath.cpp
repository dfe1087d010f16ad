#include "engine/assets/ResourcePath.h"

#include <cstddef>

namespace stage {

bool IsSafeResourcePath(std::string_view path) {
    constexpr size_t MAX_LENGTH = 1024;
    if (path.empty() || path.size() > MAX_LENGTH) return false;
    if (path.find("..") != std::string_view::npos) return false;
    for (char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '\\') return false;
    }
    // A drive letter ("C:...") makes the path absolute on some systems.
    if (path.size() >= 2 && path[1] == ':') return false;

    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string_view segment = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        // An empty segment catches a leading '/', a trailing '/' and "//".
        if (segment.empty() || segment == ".") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace stage
