#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace stage {

// UTF-8 text measured in Unicode code points: lengths, indexes and substrings of texts (tags
// included) count characters, never bytes. Malformed bytes never stop a text: each maximal
// malformed piece counts as one character and decodes as U+FFFD.
class Utf8 {
public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;

    // Decodes the code point starting at byte pos and moves pos past it (at least one byte).
    // At or past the end it returns U+FFFD and leaves pos at the end.
    static char32_t Decode(std::string_view text, std::size_t& pos);
    // The UTF-8 bytes of one code point; surrogates and values past U+10FFFF give U+FFFD.
    static std::string Encode(char32_t codePoint);
    static void Append(std::string& out, char32_t codePoint);

    // Number of code points.
    static std::size_t Length(std::string_view text);
    // Byte offset where code point index starts; the byte length when index is at or past the end.
    static std::size_t ByteOffset(std::string_view text, std::size_t index);
    // Up to count code points from index start, as the original bytes; empty when start is past
    // the end.
    static std::string Substring(std::string_view text, std::size_t start, std::size_t count = std::string::npos);
    // The code point at index, or absent past the end.
    static std::optional<char32_t> CodePointAt(std::string_view text, std::size_t index);

    static bool IsValid(std::string_view text);
    // The text with every malformed piece replaced by U+FFFD.
    static std::string Sanitize(std::string_view text);

    static std::u32string ToCodePoints(std::string_view text);
    static std::string FromCodePoints(std::u32string_view codePoints);
};

}  // namespace stage
