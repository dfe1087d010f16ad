#pragma once
#include "engine/core/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace stage {

enum class DateTimeKind { UNSPECIFIED, UTC, LOCAL };

// A calendar date and time: 100-ns ticks since 0001-01-01 00:00 plus whether the ticks are UTC,
// local or unspecified. Local time follows the process time zone (TZ). The 64-bit binary form
// is what the store keeps for "last played" and "first opened" times; it round-trips exactly.
class DateTime {
public:
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Ticks outside 0..MAX_TICKS are clamped into the range.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::UNSPECIFIED);
    // Absent when a component is out of range (year 1..9999, a real day of that month,
    // hour 0..23, minute and second 0..59).
    static std::optional<DateTime> FromComponents(int year, int month, int day, int hour = 0, int minute = 0,
                                                  int second = 0, DateTimeKind kind = DateTimeKind::UNSPECIFIED);

    // The current time, local or UTC. Both read the clock set below when one is set.
    static DateTime Now();
    static DateTime UtcNow();
    // Replaces the system clock with a function giving UTC ticks (tests move time by hand);
    // an empty function restores the system clock.
    using UtcClock = std::function<std::int64_t()>;
    static void SetUtcClock(UtcClock clock);

    constexpr std::int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(_ticks / TimeSpan::TICKS_PER_HOUR % 24); }
    int Minute() const { return static_cast<int>(_ticks / TimeSpan::TICKS_PER_MINUTE % 60); }
    int Second() const { return static_cast<int>(_ticks / TimeSpan::TICKS_PER_SECOND % 60); }
    int Millisecond() const { return static_cast<int>(_ticks / TimeSpan::TICKS_PER_MILLISECOND % 1000); }
    // 0 = Sunday … 6 = Saturday.
    int DayOfWeek() const;
    // The start of the same day, same kind.
    DateTime Date() const;

    // Unspecified times are taken as UTC by ToLocalTime and as local by ToUniversalTime.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    // Bits 0–61 hold the ticks, bit 62 marks UTC, bit 63 local. A local time stores its UTC
    // ticks (a negative value wraps by 2^62), so the number is negative; reading it back gives
    // local time in the current zone.
    std::int64_t ToBinary() const;
    // Absent when the ticks are out of range.
    static std::optional<DateTime> FromBinary(std::int64_t data);
    // The binary form as decimal text, and back: anything but an optional '-' and digits that
    // fit in 64 bits is absent, as is a value FromBinary refuses.
    std::string ToBinaryString() const;
    static std::optional<DateTime> TryParseBinary(std::string_view text);

    // "YYYY-MM-DD" (month and day may have one digit) as the start of that day in local time.
    static std::optional<DateTime> ParseDate(std::string_view text);
    // "YYYY-MM-DD HH:MM:SS" for logs.
    std::string ToString() const;

    // Results are clamped to the calendar range.
    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const;
    // The difference of the ticks, whatever the kinds.
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(_ticks - other._ticks); }

    // Comparisons look at the ticks only.
    bool operator==(const DateTime& o) const { return _ticks == o._ticks; }
    std::strong_ordering operator<=>(const DateTime& o) const { return _ticks <=> o._ticks; }

private:
    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::UNSPECIFIED;
};

}  // namespace stage
