#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace stage {

// Blank handling for names, keys and event parameters built from player-visible words: a blank
// is any Unicode white-space character (ASCII spaces and tabs, no-break and ideographic spaces,
// line and paragraph separators).
class Blanks {
public:
    static bool IsBlank(char32_t codePoint);
    // The words between runs of blanks; blanks at either end give no empty words.
    static std::vector<std::string> Split(std::string_view text);
    // Every blank character replaced by the replacement ("a b" → "a_b", "a  b" → "a__b").
    static std::string Replace(std::string_view text, std::string_view replacement = "_");
    // The text without blanks at either end.
    static std::string Trim(std::string_view text);
};

}  // namespace stage
