/*
 * Checks the characters of a path first, then walks its '/'-separated segments, and refuses the
 * path at the first rule it breaks.
 */
#include "engine/assets/ContentPath.h"

namespace stage {

bool IsSafeContentPath(std::string_view path) {
    if (path.empty() || path.size() > 1024) return false;
    if (path.front() == '/') return false;
    for (char c : path) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '\\') return false;
    }
    size_t start = 0;
    bool first = true;
    // `<=` lets the walk see the empty segment after a trailing '/': for "a/" start reaches 2,
    // equal to the size, and the path is refused.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        // "C:" or "c:foo" would name a drive on some platforms.
        if (first && segment.size() >= 2 && segment[1] == ':') return false;
        first = false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

}  // namespace stage
