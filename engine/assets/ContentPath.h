#pragma once
#include <string_view>

namespace stage {

// True when a resource path stays inside the content roots: relative, '/'-separated, no empty,
// "." or ".." segment, no backslash, NUL or other control character, no drive prefix, at most
// 1024 bytes. Paths come from content files and from code that concatenates names, so every
// lookup goes through this before it touches a file.
bool IsSafeContentPath(std::string_view path);

}  // namespace stage
