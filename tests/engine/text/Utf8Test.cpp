/*
 * Checks that Utf8 counts, cuts, encodes and decodes by code point and not by byte. Positions past
 * the end are clamped or give no value. Damaged input is read as replacement characters, one for
 * each broken piece, and Length, Sanitize, Substring and Decode have to agree on where those
 * pieces lie.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

using stage::Utf8;

TEST(Utf8, LengthCountsCodePointsInEveryScript) {
    struct Case { const char* text; std::size_t length; };
    const Case cases[] = {
        {"", 0},
        {"hello", 5},
        {"привет", 6},               // two bytes each
        {"élève", 5},
        {"東京タワー", 5},           // three bytes each
        {"열쇠", 2},
        {"a😀b", 3},                 // four-byte emoji
        {"<color=#00000000>ок</color>", 27},  // tags count as characters
    };
    // The last row is 17 + 2 + 8 = 27 code points, as markup has no special meaning here.
    for (const auto& c : cases) EXPECT_EQ(Utf8::Length(c.text), c.length) << c.text;
}

// Start and count are code points: in "привет мир" index 7 is byte 13, after six letters of two
// bytes and a blank. A count of npos takes everything to the end.
TEST(Utf8, SubstringCutsOnCodePointsAndClampsRanges) {
    struct Case { const char* text; std::size_t start; std::size_t count; const char* expected; };
    const Case cases[] = {
        {"привет мир", 0, 6, "привет"},
        {"привет мир", 7, 3, "мир"},
        {"привет мир", 7, 100, "мир"},          // count past the end
        {"привет мир", 10, 2, ""},              // start at the end
        {"привет мир", 50, 2, ""},              // start past the end
        {"古い鍵😀と地図", 2, 2, "鍵😀"},
        {"😀😁😂", 1, std::string::npos, "😁😂"},
        {"abc", 1, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8::Substring(c.text, c.start, c.count), c.expected) << c.text << " @" << c.start;
    }
}

TEST(Utf8, CodePointAtAndByteOffset) {
    const std::string text = "aж鍵😀";
    EXPECT_EQ(Utf8::CodePointAt(text, 0), U'a');
    EXPECT_EQ(Utf8::CodePointAt(text, 1), U'ж');
    EXPECT_EQ(Utf8::CodePointAt(text, 2), U'鍵');
    EXPECT_EQ(Utf8::CodePointAt(text, 3), U'😀');
    EXPECT_FALSE(Utf8::CodePointAt(text, 4).has_value());
    EXPECT_EQ(Utf8::ByteOffset(text, 0), 0u);
    // The a takes one byte and ж two, so index 2 starts at byte 3. The three bytes of 鍵 then put
    // index 3 at byte 6.
    EXPECT_EQ(Utf8::ByteOffset(text, 2), 3u);
    EXPECT_EQ(Utf8::ByteOffset(text, 3), 6u);
    EXPECT_EQ(Utf8::ByteOffset(text, 9), text.size());
}

TEST(Utf8, EncodeDecodeRoundTripAtEveryLengthBoundary) {
    // The values lie on both sides of each step from one to four bytes, from zero up to the
    // highest code point.
    for (char32_t cp : {U'\0', char32_t(0x7F), char32_t(0x80), char32_t(0x7FF), char32_t(0x800), char32_t(0xFFFF),
                        char32_t(0x10000), char32_t(0x10FFFF)}) {
        const std::string bytes = Utf8::Encode(cp);
        std::size_t pos = 0;
        EXPECT_EQ(Utf8::Decode(bytes, pos), cp);
        // Decode must move the position by exactly the encoded length. For code point 0 that is
        // one byte, so the string's size counts and not a terminator.
        EXPECT_EQ(pos, bytes.size());
        EXPECT_TRUE(Utf8::IsValid(bytes));
    }
    EXPECT_EQ(Utf8::Encode(0xD800), "\xEF\xBF\xBD");    // a lone surrogate cannot be written
    EXPECT_EQ(Utf8::Encode(0x110000), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8::FromCodePoints(Utf8::ToCodePoints("ключ 鍵 😀")), "ключ 鍵 😀");
}

TEST(Utf8, MalformedBytesCountAsReplacementCharactersAndNeverOverrun) {
    struct Case { std::string text; std::size_t length; std::string sanitized; };
    const std::string fffd = "\xEF\xBF\xBD";
    // Bytes that could still have begun a valid character make one piece, such as E6 9D. After ED,
    // the byte A0 can never follow, so ED A0 80 falls into three pieces.
    const Case cases[] = {
        {"a\xFF" "b", 3, "a" + fffd + "b"},                 // never a lead byte
        {"\x80\x80", 2, fffd + fffd},                       // stray continuation bytes
        {"\xD0", 1, fffd},                                  // truncated at the end
        {"\xE6\x9D" "x", 2, fffd + "x"},                    // truncated three-byte sequence is one piece
        {"\xC0\xAF", 2, fffd + fffd},                       // overlong '/'
        {"\xED\xA0\x80", 3, fffd + fffd + fffd},            // encoded surrogate
        {"\xF4\x90\x80\x80", 4, fffd + fffd + fffd + fffd}, // past U+10FFFF
        {"\xF0\x9F\x98", 1, fffd},                          // emoji cut short
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8::Length(c.text), c.length);
        EXPECT_EQ(Utf8::Sanitize(c.text), c.sanitized);
        EXPECT_FALSE(Utf8::IsValid(c.text));
        EXPECT_TRUE(Utf8::IsValid(Utf8::Sanitize(c.text)));
    }
    // Substring of a damaged text still walks whole pieces.
    EXPECT_EQ(Utf8::Substring("\xE6\x9D" "xy", 1, 1), "x");
    std::size_t pos = 5;
    EXPECT_EQ(Utf8::Decode("abc", pos), Utf8::REPLACEMENT);
    // A position beyond the end is pulled back to the size of the text, so a loop that runs while
    // pos is less than the size still ends.
    EXPECT_EQ(pos, 3u);
}
