/*
 * Fixes how colours compare, convert and blend. Equality is tolerant and sums the squared
 * differences of all four channels, so most conversion tests can compare whole colours despite
 * rounding. Hex text goes in through FromHex, which returns an empty optional for malformed input,
 * and comes back out through ToHex.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

using stage::Color;

TEST(Color, EqualityIsSquaredDistanceBelowTenToTheMinusTen) {
    struct Case { Color a; Color b; bool equal; };
    const Case cases[] = {
        {{1, 0.5f, 0.25f, 1}, {1, 0.5f, 0.25f, 1}, true},
        {{1, 0.5f, 0.25f, 1}, {1, 0.5f + 5e-6f, 0.25f, 1}, true},    // 2.5e-11 squared
        {{1, 0.5f, 0.25f, 1}, {1, 0.5f + 2e-5f, 0.25f, 1}, false},   // 4e-10 squared
        {{0, 0, 0, 1}, {0, 0, 0, 0}, false},                         // alpha counts
        {{0.2f, 0.2f, 0.2f, 0.2f}, {0.2f + 6e-6f, 0.2f + 6e-6f, 0.2f + 6e-6f, 0.2f}, false},  // summed over channels
    };
    // The last case shows why the sum matters: one channel off by 6e-6 gives 3.6e-11 and would
    // pass, but three give 1.08e-10 and fail. Both orders are compared, since equality must be
    // symmetric.
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.g << " vs " << c.b.g;
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(Color, BytesAreDividedBy255AndMatchTheFloatAuthoring) {
    EXPECT_EQ(Color::FromBytes(255, 0, 51), Color(1, 0, 0.2f, 1));
    EXPECT_EQ(Color::FromBytes(0, 0, 0, 0), Color::Clear());
    const Color c = Color::FromBytes(128, 64, 32, 16);
    // Single channels are compared here because colour equality would hide small errors.
    EXPECT_FLOAT_EQ(c.r, 128 / 255.0f);
    EXPECT_FLOAT_EQ(c.a, 16 / 255.0f);
}

TEST(Color, HexParsesBothLengthsAndRejectsEverythingElse) {
    {
        // Six digits leave out alpha, which then reads as fully opaque.
        const auto c = Color::FromHex("#FF8000");
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(*c, Color::FromBytes(255, 128, 0, 255));
    }
    {
        const auto c = Color::FromHex("#00000000");
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(*c, Color::Clear());
    }
    {
        const auto c = Color::FromHex("#aBcDeF80");
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(*c, Color::FromBytes(0xAB, 0xCD, 0xEF, 0x80));
    }
    // The space and the minus sign come in strings of valid length, so checking the length is not
    // enough: each character must be a hex digit.
    for (const char* bad : {"", "#", "FF8000", "#FF800", "#FF80000", "#GG0000", "#FF 000", "#FF8000FF00", "#-F8000"}) {
        EXPECT_FALSE(Color::FromHex(bad).has_value()) << bad;
    }
}

TEST(Color, HexRoundTripsThroughBytes) {
    // The samples use eight upper-case digits because that is the form ToHex writes. In the last
    // check 0.5 × 255 = 127.5 comes out as 80, which is 128, so channels are rounded, not cut off.
    for (const char* text : {"#00000000", "#FFFFFFFF", "#12AB7F80", "#01020304"}) {
        const auto c = Color::FromHex(text);
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(c->ToHex(), text);
    }
    // Out-of-range channels clamp instead of wrapping.
    EXPECT_EQ(Color(2, -1, 0.5f, 1).ToHex(), "#FF0080FF");
}

TEST(Color, LerpClampsT) {
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 3), Color::White());
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), -3), Color::Black());
}
