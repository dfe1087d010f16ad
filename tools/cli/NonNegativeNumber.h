#pragma once
#include <charconv>
#include <cstring>

namespace hog::tools {

// A command-line value that must be a whole number of zero or more, nothing else around it
// (ports, delays, counts of the local servers' options).
inline bool NonNegativeNumber(const char* text, int& out) {
    const char* end = text + std::strlen(text);
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end || ptr == text || value < 0) return false;
    out = value;
    return true;
}

}  // namespace hog::tools
