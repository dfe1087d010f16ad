/*
 * Maps the case of UTF-8 text by decoding each code point, mapping it and appending the result.
 * Upper and title case look first in a small table of characters that expand into several, then
 * fall back to utf8proc's one-to-one mapping; lower case uses utf8proc alone. Neighbouring
 * characters are not considered, so a character maps the same way wherever it stands in a word.
 */
#include "engine/text/CaseMapping.h"

#include "engine/text/Utf8.h"

#include <utf8proc.h>

namespace stage {

namespace {

// The unconditional one-to-many mappings of the Unicode case data for Latin script, which the
// per-character tables cannot express.
struct FullMapping {
    char32_t codePoint;
    const char* upper;
    // Differs from upper only where the expansion has several letters: U+FB03 gives "FFI" in upper
    // case but "Ffi" in title case.
    const char* title;
};

constexpr FullMapping FULL_MAPPINGS[] = {
    {0x00DF, "SS", "Ss"},              // ß
    {0x0149, "\u02BCN", "\u02BCN"},    // ŉ
    {0x01F0, "J\u030C", "J\u030C"},    // ǰ
    {0x1E96, "H\u0331", "H\u0331"},
    {0x1E97, "T\u0308", "T\u0308"},
    {0x1E98, "W\u030A", "W\u030A"},
    {0x1E99, "Y\u030A", "Y\u030A"},
    {0x1E9A, "A\u02BE", "A\u02BE"},
    {0xFB00, "FF", "Ff"},
    {0xFB01, "FI", "Fi"},
    {0xFB02, "FL", "Fl"},
    {0xFB03, "FFI", "Ffi"},
    {0xFB04, "FFL", "Ffl"},
    {0xFB05, "ST", "St"},
    {0xFB06, "ST", "St"},
};

const FullMapping* FindFull(char32_t cp) {
    for (const auto& m : FULL_MAPPINGS) {
        if (m.codePoint == cp) return &m;
    }
    // Null sends the caller to the one-to-one mapping.
    return nullptr;
}

void AppendUpper(std::string& out, char32_t cp) {
    if (const FullMapping* m = FindFull(cp)) {
        out += m->upper;
        return;
    }
    Utf8::Append(out, static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(cp))));
}

void AppendTitle(std::string& out, char32_t cp) {
    if (const FullMapping* m = FindFull(cp)) {
        out += m->title;
        return;
    }
    Utf8::Append(out, static_cast<char32_t>(utf8proc_totitle(static_cast<utf8proc_int32_t>(cp))));
}

}  // namespace

std::string CaseMapping::ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Decode advances pos itself, so the loop has no step.
    for (std::size_t pos = 0; pos < text.size();) AppendUpper(out, Utf8::Decode(text, pos));
    return out;
}

std::string CaseMapping::ToLower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = Utf8::Decode(text, pos);
        Utf8::Append(out, static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp))));
    }
    return out;
}

std::string CaseMapping::CapitalizeFirst(std::string_view text) {
    if (text.empty()) return {};
    std::size_t pos = 0;
    const char32_t first = Utf8::Decode(text, pos);
    std::string out;
    // Leaves room for a first character that grows: U+0149 takes two bytes and its title form
    // three.
    out.reserve(text.size() + 2);
    AppendTitle(out, first);
    // pos now stands just after the first character; the rest is copied byte for byte without
    // decoding.
    out += text.substr(pos);
    return out;
}

std::string CaseMapping::ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Bytes of multi-byte UTF-8 characters lie outside this range, so accented letters stay
        // whole, and the C locale plays no part.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string CaseMapping::ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace stage
