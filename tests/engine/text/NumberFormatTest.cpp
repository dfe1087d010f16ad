/*
 * Checks how NumberFormat fills numbered fields in a pattern and how it writes integers and
 * floating-point values as plain text. Good fields are replaced by their argument, padded with
 * zeros where the field asks for it. Bad fields stay in the output as written and leave a log
 * entry, so a faulty pattern still yields text.
 */
#include "engine/text/NumberFormat.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using stage::NumberFormat;

TEST(NumberFormat, ZeroPaddedFieldsAreMinimumWidths) {
    EXPECT_EQ(NumberFormat::Format("{0:00}:{1:00}", 5, 7), "05:07");
    EXPECT_EQ(NumberFormat::Format("{0:00}:{1:00}", 123, 0), "123:00");
    EXPECT_EQ(NumberFormat::Format("{0:00}:{1:00}:{2:00}", 1, 2, 59), "01:02:59");
    // The minus sign is not part of the width: three digits follow it.
    EXPECT_EQ(NumberFormat::Format("{0:000}", -5), "-005");
    EXPECT_EQ(NumberFormat::Format("{1:00} then {0}", 3, 4), "04 then 3");
    EXPECT_EQ(NumberFormat::Format("{0:00}", 5.5f), "06");    // halves round away from zero
    // This row settles the rounding rule: rounding halves to even would also turn 5.5 into 6, but
    // would give -2 here.
    EXPECT_EQ(NumberFormat::Format("{0:00}", -2.5), "-03");
    EXPECT_EQ(NumberFormat::Format("{0:00}", std::uint64_t{7}), "07");
}

TEST(NumberFormat, PlainFieldsWriteEachKindAsIs) {
    EXPECT_EQ(NumberFormat::Format("{0}d {1}h", 12, 5), "12d 5h");
    EXPECT_EQ(NumberFormat::Format("{0}%", 42), "42%");
    EXPECT_EQ(NumberFormat::Format("{0}_{1}", "prefab_is_null", std::string("Chapter_3")), "prefab_is_null_Chapter_3");
    // Each type gets the shortest digits for its own precision. Widening the float to double first
    // would print 0.10000000149011612.
    EXPECT_EQ(NumberFormat::Format("{0} {1}", 0.1f, 0.1), "0.1 0.1");
    EXPECT_EQ(NumberFormat::Format("{{0}} {0}", 1), "{0} 1");
    EXPECT_EQ(NumberFormat::Format("no fields"), "no fields");
}

TEST(NumberFormat, BadFieldsAreWrittenLiterallyAndLogged) {
    struct Case { const char* pattern; const char* out; };
    const Case cases[] = {
        {"{1}", "{1}"},             // no such argument
        {"{0:0.0}", "{0:0.0}"},     // unknown format
        {"{x}", "{x}"},
        {"{}", "{}"},
        {"a {0", "a {0"},           // unclosed
        {"a } b", "a } b"},
    };
    for (const auto& c : cases) {
        stage::LogCapture capture;
        // The only argument is 9 at index 0, so index 1 is already out of range.
        EXPECT_EQ(NumberFormat::Format(c.pattern, 9), c.out) << c.pattern;
    }
    stage::LogCapture capture;
    NumberFormat::Format("{3}", 1);
    EXPECT_TRUE(capture.Contains("TEXT", "{3}"));
}

TEST(NumberFormat, DecimalHasNoLeadingZeros) {
    EXPECT_EQ(NumberFormat::ToDecimal(0), "0");
    EXPECT_EQ(NumberFormat::ToDecimal(305), "305");
    EXPECT_EQ(NumberFormat::ToDecimal(-12), "-12");
    // The smallest 64-bit value has no positive counterpart, so negating it before writing the
    // digits would overflow.
    EXPECT_EQ(NumberFormat::ToDecimal(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(NumberFormat::ZeroPadded(std::numeric_limits<std::int64_t>::min(), 2), "-9223372036854775808");
}

TEST(NumberFormat, ShortestFormRoundTripsWithoutExponents) {
    struct Case { float value; const char* text; };
    const Case cases[] = {
        {0.1f, "0.1"}, {0.5f, "0.5"}, {1.0f, "1"}, {0.0f, "0"}, {-0.0f, "-0"}, {123.25f, "123.25"},
        {0.0001f, "0.0001"}, {1e10f, "10000000000"}, {0.333333343f, "0.33333334"},
    };
    // The text has just enough digits to read back as the same float, and negative zero keeps its
    // sign.
    for (const auto& c : cases) EXPECT_EQ(NumberFormat::ToShortest(c.value), c.text) << c.value;
    // The sum is not the double nearest to 0.3, and telling the two apart takes 17 digits.
    EXPECT_EQ(NumberFormat::ToShortest(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(NumberFormat::ToShortest(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(NumberFormat::ToShortest(-std::numeric_limits<double>::infinity()), "-Infinity");
    // The longest plain form still fits.
    EXPECT_EQ(NumberFormat::ToShortest(std::numeric_limits<double>::denorm_min()).substr(0, 4), "0.00");
    // The largest double is about 1.8e308, which is 309 digits when written without an exponent.
    EXPECT_EQ(NumberFormat::ToShortest(std::numeric_limits<double>::max()).size(), 309u);
}
