#pragma once
#include <string>
#include <string_view>

namespace stage {

// Language-neutral Unicode case mapping for the game's ten languages: Latin with accents,
// Cyrillic, and the scripts without case (Korean, Japanese, Chinese), which pass through
// unchanged. Characters whose upper case is longer than themselves follow the full mapping
// (German ß → "SS", the Latin ligatures); malformed bytes come out as U+FFFD.
class CaseMapping {
public:
    static std::string ToUpper(std::string_view text);
    static std::string ToLower(std::string_view text);
    // The first code point in title case, the rest unchanged ("élève" → "Élève").
    static std::string CapitalizeFirst(std::string_view text);
    // ASCII-only folding for identifiers such as language codes ("en", "PT").
    static std::string ToUpperAscii(std::string_view text);
    static std::string ToLowerAscii(std::string_view text);
};

}  // namespace stage
