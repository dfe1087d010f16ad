/*
 * Tests the engine's calendar date and time span types, which count ticks of 100 ns from
 * 0001-01-01. Expected values come from outside the engine: precomputed tick counts, the system's
 * timegm, or sums done by hand. Since local times depend on the process time zone and on the
 * current clock, the tests pin these with ScopedTimeZone and ManualClock, which undo their change
 * at the end of their scope. Much of the coverage concerns the stored binary form, which packs
 * ticks and kind into one 64-bit number.
 */
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

using stage::DateTime;
using stage::DateTimeKind;
using stage::TimeSpan;

namespace {

// Puts the process in a fixed time zone (POSIX rules, no zone files needed) and restores the
// previous zone afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            _hadZone = true;
            // Copied into a string because the setenv below may invalidate the pointer from
            // getenv.
            _oldZone = old;
        }
        setenv("TZ", zone, 1);
        // Makes the C library take up the changed TZ; the destructor needs the same call after
        // restoring it.
        tzset();
    }
    ~ScopedTimeZone() {
        if (_hadZone) {
            setenv("TZ", _oldZone.c_str(), 1);
        } else {
            // A variable that was not set has to be removed again, as any value left in it would
            // override the system's default zone.
            unsetenv("TZ");
        }
        tzset();
    }
    // A copy would restore the old zone a second time, possibly in the middle of another test.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool _hadZone = false;
    std::string _oldZone;
};

// A hand-moved UTC clock for the duration of a test.
class ManualClock {
public:
    explicit ManualClock(std::int64_t utcTicks) : _ticks(utcTicks) {
        // The callback keeps a pointer to this object, so the object must stay where it is and
        // outlive the callback's use. That is why copying is deleted and the destructor takes the
        // callback out.
        DateTime::SetUtcClock([this] { return _ticks; });
    }
    // An empty function brings back the system clock, not an earlier ManualClock, so these objects
    // should not be nested.
    ~ManualClock() { DateTime::SetUtcClock({}); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;
    // Takes effect at the next Now or UtcNow; a negative span sets the clock back.
    void Advance(TimeSpan span) { _ticks += span.Ticks(); }

private:
    std::int64_t _ticks;
};

// POSIX zone strings count hours west of Greenwich as positive, so UTC-5 is written with 5 and
// UTC+9 with -9.
constexpr const char* EASTERN = "EST5";                          // UTC−5 all year
constexpr const char* CENTRAL_EUROPE = "CET-1CEST,M3.5.0,M10.5.0/3";  // UTC+1, summer UTC+2
constexpr const char* JAPAN = "JST-9";                           // UTC+9

// Ticks of 2024-01-15 00:00, computed outside the engine (python3 datetime).
constexpr std::int64_t JAN_15_2024 = 638408736000000000;

}  // namespace

TEST(DateTime, ComponentsMatchIndependentlyComputedTicks) {
    struct Case { int y, mo, d, h, mi, s; std::int64_t ticks; int dayOfWeek; };
    // Days of the week run from Monday as 1 to Friday as 5 in these rows. MAX_TICKS is the last
    // tick of 9999-12-31, so that day's final second begins 9,999,999 ticks earlier.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 1},
        {1970, 1, 1, 0, 0, 0, 621355968000000000, 4},
        {2000, 2, 29, 13, 45, 30, 630874287300000000, 2},
        {2024, 1, 15, 0, 0, 0, JAN_15_2024, 1},
        {9999, 12, 31, 23, 59, 59, DateTime::MAX_TICKS - 9'999'999, 5},
    };
    for (const auto& c : cases) {
        const auto dt = DateTime::FromComponents(c.y, c.mo, c.d, c.h, c.mi, c.s, DateTimeKind::UTC);
        ASSERT_TRUE(dt.has_value()) << c.y;
        EXPECT_EQ(dt->Ticks(), c.ticks) << c.y;
        EXPECT_EQ(dt->Kind(), DateTimeKind::UTC);
        const DateTime back(c.ticks);
        EXPECT_EQ(back.Year(), c.y);
        EXPECT_EQ(back.Month(), c.mo);
        EXPECT_EQ(back.Day(), c.d);
        EXPECT_EQ(back.Hour(), c.h);
        EXPECT_EQ(back.Minute(), c.mi);
        EXPECT_EQ(back.Second(), c.s);
        EXPECT_EQ(back.DayOfWeek(), c.dayOfWeek) << c.y;
    }
    EXPECT_EQ(DateTime(DateTime::MAX_TICKS).Millisecond(), 999);
    // Date drops the time of day, here five hours and seven ticks.
    EXPECT_EQ(DateTime(JAN_15_2024 + 5 * TimeSpan::TICKS_PER_HOUR + 7).Date().Ticks(), JAN_15_2024);
}

TEST(DateTime, CalendarAgreesWithTheSystemAcrossTheWholeRange) {
    // timegm is an independent calendar; walk years and months with varied days.
    for (int year = 1; year <= 9999; year += 7) {
        for (int month = 1; month <= 12; month += 5) {
            // Stays within 1 to 28, which exists in every month; year 1, month 1 gives day 3. A
            // day past the month's end would be carried over by timegm but refused by
            // FromComponents.
            const int day = 1 + (year + month) % 28;
            std::tm t{};
            t.tm_year = year - 1900;
            t.tm_mon = month - 1;
            t.tm_mday = day;
            // timegm counts seconds from 1970 and is negative before it, so adding the epoch's
            // ticks moves the count to year 1.
            const std::int64_t expected =
                static_cast<std::int64_t>(timegm(&t)) * TimeSpan::TICKS_PER_SECOND + DateTime::UNIX_EPOCH_TICKS;
            const auto dt = DateTime::FromComponents(year, month, day);
            ASSERT_TRUE(dt.has_value());
            ASSERT_EQ(dt->Ticks(), expected) << year << "-" << month << "-" << day;
            ASSERT_EQ(dt->Year(), year);
            ASSERT_EQ(dt->Month(), month);
            ASSERT_EQ(dt->Day(), day);
        }
    }
}

TEST(DateTime, OutOfRangeComponentsAreAbsentAndTicksClamp) {
    EXPECT_TRUE(DateTime::FromComponents(2024, 2, 29).has_value());
    EXPECT_TRUE(DateTime::FromComponents(2000, 2, 29).has_value());
    struct Case { int y, mo, d, h, mi, s; };
    // 1900 is no leap year because it divides by 100 but not by 400, unlike 2000 above. Hour 24
    // and second 60 are refused, not carried into the next day or minute.
    const Case bad[] = {
        {2023, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},
        {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {2024, 4, 31, 0, 0, 0}, {2024, 1, 1, 24, 0, 0},
        {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60}, {2024, 1, 1, -1, 0, 0},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(DateTime::FromComponents(c.y, c.mo, c.d, c.h, c.mi, c.s).has_value()) << c.y << "-" << c.mo;
    }
    EXPECT_EQ(DateTime(-5).Ticks(), 0);
    EXPECT_EQ(DateTime(DateTime::MAX_TICKS + 1).Ticks(), DateTime::MAX_TICKS);
    EXPECT_EQ((DateTime(10) - TimeSpan(100)).Ticks(), 0);
    // A billion days is 8.64e20 ticks, more than 64 bits hold, so the span saturates first and the
    // sum must then clamp without overflowing.
    EXPECT_EQ((DateTime(DateTime::MAX_TICKS) + TimeSpan::FromDays(1e9)).Ticks(), DateTime::MAX_TICKS);
}

TEST(DateTime, LocalBinaryFormStoresUtcTicksWithTheLocalBit) {
    ScopedTimeZone zone(EASTERN);
    const auto local = DateTime::FromComponents(2024, 1, 15, 0, 0, 0, DateTimeKind::LOCAL);
    ASSERT_TRUE(local.has_value());
    // Midnight in UTC−5 is 05:00 UTC: 638408916000000000 ticks, with bit 63 set.
    EXPECT_EQ(local->ToBinary(), -8584963120854775808ll);
    EXPECT_EQ(local->ToBinaryString(), "-8584963120854775808");
    EXPECT_EQ(local->ToUniversalTime().Ticks(), 638408916000000000);

    const auto back = DateTime::TryParseBinary("-8584963120854775808");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Kind(), DateTimeKind::LOCAL);
    // Reading turns the stored UTC ticks back into local ones: 05:00 UTC is midnight again.
    EXPECT_EQ(back->Ticks(), JAN_15_2024);
}

TEST(DateTime, LocalBinaryFormIsReadBackInTheCurrentZone) {
    // Written at 06:00 in UTC+1 (05:00 UTC), read where the clock says UTC−5: 00:00 there.
    std::int64_t stored = 0;
    {
        ScopedTimeZone zone(CENTRAL_EUROPE);
        const auto written = DateTime::FromComponents(2024, 1, 15, 6, 0, 0, DateTimeKind::LOCAL);
        // Only this number passes from one zone to the other; it names a moment, not a wall-clock
        // reading.
        stored = written->ToBinary();
        EXPECT_EQ(stored, -8584963120854775808ll);
        // Summer time: 10:00 local is 08:00 UTC.
        const auto summer = DateTime::FromComponents(2024, 7, 1, 10, 0, 0, DateTimeKind::LOCAL);
        EXPECT_EQ(summer->ToBinary(), -8584817860854775808ll);
        EXPECT_EQ(DateTime::FromBinary(summer->ToBinary())->Hour(), 10);
    }
    // The first zone's scope has closed by now, so this one saves and later restores the original
    // setting.
    ScopedTimeZone zone(EASTERN);
    const auto read = DateTime::FromBinary(stored);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Ticks(), JAN_15_2024);
}

TEST(DateTime, UtcAndUnspecifiedBinaryFormsKeepTheirTicks) {
    const DateTime utc(JAN_15_2024, DateTimeKind::UTC);
    // Bit 62 marks UTC. It has to be masked off on reading, or the ticks would lie far past year
    // 9999.
    EXPECT_EQ(utc.ToBinary(), JAN_15_2024 | 0x4000000000000000ll);
    const auto utcBack = DateTime::FromBinary(utc.ToBinary());
    EXPECT_EQ(utcBack->Kind(), DateTimeKind::UTC);
    EXPECT_EQ(utcBack->Ticks(), JAN_15_2024);

    const DateTime plain(JAN_15_2024);
    // An unspecified time sets no kind bit, so its binary form is the plain tick count.
    EXPECT_EQ(plain.ToBinary(), JAN_15_2024);
    EXPECT_EQ(DateTime::FromBinary(JAN_15_2024)->Kind(), DateTimeKind::UNSPECIFIED);
}

TEST(DateTime, LocalTimeBeforeUtcYearOneWrapsAndComesBack) {
    ScopedTimeZone zone(JAPAN);
    // 0001-01-01 00:00 in UTC+9 is nine hours before the first UTC tick.
    const DateTime first(0, DateTimeKind::LOCAL);
    // Nine hours are 324,000,000,000 ticks. The negative count wraps within the low 62 bits to
    // 4611685694427387904, and setting bit 63 gives this value. The reader has to recognise such a
    // huge count as a wrapped negative one.
    EXPECT_EQ(first.ToBinary(), -4611686342427387904ll);
    const auto back = DateTime::FromBinary(first.ToBinary());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Ticks(), 0);
    EXPECT_EQ(back->Kind(), DateTimeKind::LOCAL);
}

TEST(DateTime, NowRoundTripsThroughTheStoredStringExactly) {
    for (const char* tz : {EASTERN, CENTRAL_EUROPE, JAPAN}) {
        ScopedTimeZone zone(tz);
        {
            // Sub-second ticks survive too.
            ManualClock clock(JAN_15_2024 + 123456789);
            const DateTime now = DateTime::Now();
            EXPECT_EQ(now.Kind(), DateTimeKind::LOCAL);
            const std::string stored = now.ToBinaryString();
            // The local bit is the sign bit, so the stored text of a local time starts with a
            // minus.
            EXPECT_EQ(stored.front(), '-') << tz;
            const auto back = DateTime::TryParseBinary(stored);
            ASSERT_TRUE(back.has_value()) << stored;
            EXPECT_EQ(back->Ticks(), now.Ticks()) << tz;
            EXPECT_EQ(back->ToUniversalTime().Ticks(), JAN_15_2024 + 123456789) << tz;
        }
        // The system clock too.
        const DateTime now = DateTime::Now();
        const auto back = DateTime::TryParseBinary(now.ToBinaryString());
        ASSERT_TRUE(back.has_value());
        // Checks against the value read before, since a second call to Now would already differ.
        EXPECT_EQ(back->Ticks(), now.Ticks()) << tz;
    }
}

TEST(DateTime, UnparsableStoredStringsAreAbsent) {
    // The whole text must be one decimal number that fits 64 bits: "12a" is not read as 12, and
    // blanks, a plus sign or a hex prefix are refused.
    const char* bad[] = {
        "", " ", "  ", " -8584963120854775808", "-8584963120854775808 ", "abc", "12a", "-", "+5", "1.5",
        "99999999999999999999", "-99999999999999999999", "0x10",
        "4611686018427387903",   // unspecified ticks past 9999-12-31
        "9223372036854775807",   // UTC bit with ticks past the range
    };
    for (const char* text : bad) EXPECT_FALSE(DateTime::TryParseBinary(text).has_value()) << "'" << text << "'";
    // Zero is a valid value, the first tick of year 1, and must not be mistaken for a failed
    // parse.
    EXPECT_TRUE(DateTime::TryParseBinary("0").has_value());
}

TEST(DateTime, ElapsedTimeFollowsTheClockForwardAndBackward) {
    // The clock stays within a few days of mid-January, away from both summer time changes, so
    // differences of local times equal the time that passed.
    ScopedTimeZone zone(CENTRAL_EUROPE);
    ManualClock clock(JAN_15_2024);
    const DateTime start = DateTime::Now();
    clock.Advance(TimeSpan(2, 3, 4, 5));
    EXPECT_DOUBLE_EQ((DateTime::Now() - start).TotalSeconds(), 2 * 86400 + 3 * 3600 + 4 * 60 + 5);
    EXPECT_EQ((DateTime::Now() - start).Days(), 2);
    // The player set the clock back: the span is negative and its parts truncate toward zero.
    clock.Advance(-TimeSpan(4, 0, 0, 0));
    const TimeSpan back = DateTime::Now() - start;
    EXPECT_EQ(back.Days(), -1);
    EXPECT_EQ(back.Hours(), -20);
    EXPECT_EQ(back.Minutes(), -55);
    EXPECT_EQ(back.Seconds(), -55);
    EXPECT_DOUBLE_EQ(back.TotalSeconds(), -(86400 + 20 * 3600 + 55 * 60 + 55));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::UTC);
}

TEST(DateTime, ParseDateGivesTheStartOfThatDayInLocalTime) {
    ScopedTimeZone zone(EASTERN);
    const auto date = DateTime::ParseDate("2024-01-15");
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->Kind(), DateTimeKind::LOCAL);
    EXPECT_EQ(date->Ticks(), JAN_15_2024);
    // Midnight in UTC-5 is 05:00 UTC, hence the five extra hours.
    EXPECT_EQ(date->ToUniversalTime().Ticks(), JAN_15_2024 + 5 * TimeSpan::TICKS_PER_HOUR);
    EXPECT_EQ(DateTime::ParseDate("2024-1-5")->Ticks(), DateTime::FromComponents(2024, 1, 5)->Ticks());
    // One-digit months and days pass, as just shown, but extra digits, other separators,
    // surrounding characters and days missing from the calendar do not.
    for (const char* bad : {"", "2024", "2024-01", "2024/01/15", "2024-01-15x", " 2024-01-15", "2024-02-30",
                            "20245-01-15", "2024-001-15", "2024--15", "-2024-01-15"}) {
        EXPECT_FALSE(DateTime::ParseDate(bad).has_value()) << bad;
    }
    EXPECT_EQ(date->ToString(), "2024-01-15 00:00:00");
}

TEST(TimeSpan, ComponentsTruncateTowardZero) {
    struct Case { TimeSpan span; int d, h, m, s; double totalDays; };
    // Each part carries the sign of the span: -1.5 days is -1 day and -12 hours, not -2 days and
    // +12 hours. Half a second below zero shows 0 in each whole part, so only the total still
    // reveals the sign.
    const Case cases[] = {
        {TimeSpan::FromDays(1.5), 1, 12, 0, 0, 1.5},
        {TimeSpan::FromDays(-1.5), -1, -12, 0, 0, -1.5},
        {TimeSpan(4, 23, 59, 59), 4, 23, 59, 59, 4 + 86399.0 / 86400},   // "less than 5 whole days"
        {-TimeSpan(0, 1, 2, 3), 0, -1, -2, -3, -3723.0 / 86400},
        {TimeSpan::FromSeconds(-0.5), 0, 0, 0, 0, -0.5 / 86400},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.span.Days(), c.d);
        EXPECT_EQ(c.span.Hours(), c.h);
        EXPECT_EQ(c.span.Minutes(), c.m);
        EXPECT_EQ(c.span.Seconds(), c.s);
        EXPECT_DOUBLE_EQ(c.span.TotalDays(), c.totalDays);
    }
    EXPECT_EQ(TimeSpan::FromSeconds(0.1).Ticks(), 1'000'000);
    EXPECT_EQ(TimeSpan::FromMinutes(2).TotalSeconds(), 120);
    // A value that is not a number becomes an empty span, while one too large saturates.
    EXPECT_EQ(TimeSpan::FromSeconds(NAN).Ticks(), 0);
    EXPECT_EQ(TimeSpan::FromDays(1e300).Ticks(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ((TimeSpan(std::numeric_limits<std::int64_t>::max()) + TimeSpan(1)).Ticks(),
              std::numeric_limits<std::int64_t>::max());
    // The smallest 64-bit value has no positive counterpart, so negating it must give the maximum
    // instead of overflowing.
    EXPECT_EQ((-TimeSpan(std::numeric_limits<std::int64_t>::min())).Ticks(), std::numeric_limits<std::int64_t>::max());
}
