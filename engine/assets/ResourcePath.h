#pragma once
#include <string_view>

namespace stage {

// True when a resource path names something inside the content root and nowhere else:
// relative, '/'-separated, no empty, "." or ".." segments (no ".." anywhere at all), no
// backslash, NUL or other control character, no drive prefix, at most 1024 bytes.
// Paths from downloaded packed files and from content files go through this before use.
bool IsSafeResourcePath(std::string_view path);

}  // namespace stage
