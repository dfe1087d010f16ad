/*
 * Splits, replaces and trims text by Unicode white space, walking UTF-8 one code point at a time.
 * Each walk notes the offset where a character starts, lets Utf8::Decode move the position past
 * it, and works on the bytes between the two. The loops have no step of their own, so they rely on
 * Decode moving forward.
 */
#include "engine/text/Blanks.h"

#include "engine/text/Utf8.h"

namespace stage {

bool Blanks::IsBlank(char32_t cp) {
    // The White_Space property of the Unicode character data.
    switch (cp) {
        case 0x0009: case 0x000A: case 0x000B: case 0x000C: case 0x000D: case 0x0020:
        case 0x0085: case 0x00A0: case 0x1680: case 0x2028: case 0x2029: case 0x202F:
        case 0x205F: case 0x3000:
            return true;
        default:
            return cp >= 0x2000 && cp <= 0x200A;
    }
}

std::vector<std::string> Blanks::Split(std::string_view text) {
    std::vector<std::string> words;
    std::size_t wordStart = std::string_view::npos;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        const bool blank = IsBlank(Utf8::Decode(text, pos));
        // wordStart is npos outside a word, so a run of blanks closes a word only once.
        if (blank && wordStart != std::string_view::npos) {
            words.emplace_back(text.substr(wordStart, at - wordStart));
            wordStart = std::string_view::npos;
        } else if (!blank && wordStart == std::string_view::npos) {
            wordStart = at;
        }
    }
    // A word that reaches the end of the text meets no blank to close it.
    if (wordStart != std::string_view::npos) words.emplace_back(text.substr(wordStart));
    return words;
}

std::string Blanks::Replace(std::string_view text, std::string_view replacement) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        if (IsBlank(Utf8::Decode(text, pos))) {
            out += replacement;
        } else {
            out += text.substr(at, pos - at);
        }
    }
    return out;
}

std::string Blanks::Trim(std::string_view text) {
    // These starting values mean that only blanks were seen; if they survive the loop, the result
    // is empty.
    std::size_t begin = text.size();
    std::size_t end = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        if (!IsBlank(Utf8::Decode(text, pos))) {
            if (begin == text.size()) begin = at;
            // Moves on with each non-blank, so inner blanks stay: " a b " ends with begin 1 and
            // end 4, giving "a b".
            end = pos;
        }
    }
    if (begin >= end) return {};
    return std::string(text.substr(begin, end - begin));
}

}  // namespace stage
