/*
 * Reads and writes UTF-8 through two functions that carry the rest: DecodeOne takes one code point
 * and moves a byte position, and Append writes one. Lengths, offsets and substrings are found by
 * decoding from the start of the text, so their cost grows with the index. DecodeOne moves at
 * least one byte while text remains, which is what makes the loops that run until pos reaches the
 * size end.
 */
#include "engine/text/Utf8.h"

namespace stage {

namespace {

// Decodes one code point; sets valid to false for a malformed piece, which is then the longest
// prefix of a well-formed sequence (at least one byte), the way conforming decoders split it.
char32_t DecodeOne(std::string_view text, std::size_t& pos, bool& valid) {
    valid = false;
    if (pos >= text.size()) {
        pos = text.size();
        return Utf8::REPLACEMENT;
    }
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        valid = true;
        return lead;
    }
    int trail = 0;
    char32_t cp = 0;
    // The allowed range of the first trail byte excludes overlong forms, surrogates and
    // values past U+10FFFF.
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    // C0, C1, stray trail bytes (80 to BF) and F5 to FF match no branch here and are consumed
    // alone as one malformed piece.
    if (lead >= 0xC2 && lead <= 0xDF) {
        trail = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trail = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trail = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        ++pos;
        return Utf8::REPLACEMENT;
    }
    ++pos;
    for (int i = 0; i < trail; ++i) {
        if (pos >= text.size()) return Utf8::REPLACEMENT;
        const auto byte = static_cast<unsigned char>(text[pos]);
        // The offending byte is not consumed, because it may begin the next character: E2 82 41
        // gives one U+FFFD and then 'A'.
        if (byte < lo || byte > hi) return Utf8::REPLACEMENT;
        // Only the first trail byte has a narrowed range; later ones accept 80 to BF.
        lo = 0x80;
        hi = 0xBF;
        // Each trail byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (byte & 0x3F);
        ++pos;
    }
    valid = true;
    return cp;
}

}  // namespace

char32_t Utf8::Decode(std::string_view text, std::size_t& pos) {
    bool valid = false;
    return DecodeOne(text, pos, valid);
}

void Utf8::Append(std::string& out, char32_t cp) {
    // Replacing bad values first keeps the output well formed whatever the caller passes.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf8::Encode(char32_t codePoint) {
    std::string out;
    Append(out, codePoint);
    return out;
}

std::size_t Utf8::Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) Decode(text, pos);
    return count;
}

std::size_t Utf8::ByteOffset(std::string_view text, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < index && pos < text.size(); ++i) Decode(text, pos);
    return pos;
}

std::string Utf8::Substring(std::string_view text, std::size_t start, std::size_t count) {
    const std::size_t begin = ByteOffset(text, start);
    std::size_t end = begin;
    // The default count is the largest size_t, so the end of the text stops the loop.
    for (std::size_t i = 0; i < count && end < text.size(); ++i) Decode(text, end);
    return std::string(text.substr(begin, end - begin));
}

std::optional<char32_t> Utf8::CodePointAt(std::string_view text, std::size_t index) {
    std::size_t pos = ByteOffset(text, index);
    if (pos >= text.size()) return std::nullopt;
    return Decode(text, pos);
}

bool Utf8::IsValid(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        bool valid = false;
        // The flag is needed because a genuine U+FFFD in the text decodes to the same value as a
        // malformed piece.
        DecodeOne(text, pos, valid);
        if (!valid) return false;
    }
    return true;
}

std::string Utf8::Sanitize(std::string_view text) {
    std::string out;
    // Only a first guess: a lone bad byte grows to the three bytes of U+FFFD.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) Append(out, Decode(text, pos));
    return out;
}

std::u32string Utf8::ToCodePoints(std::string_view text) {
    std::u32string out;
    // Each code point takes at least one byte, so this is enough room.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) out += Decode(text, pos);
    return out;
}

std::string Utf8::FromCodePoints(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) Append(out, cp);
    return out;
}

}  // namespace stage
