/*
 * Does calendar arithmetic on 100-ns ticks, converts between UTC and local time through the C
 * library, and packs a time and its kind into 64 bits. Year, month and day are worked out on
 * demand: ticks are divided into a day number, which CivilFromDays turns into a date and
 * DaysFromCivil turns back. Zone lookups work in whole Unix seconds, and the conversions keep the
 * ticks below a second. The replaceable clock is shared by all callers and sits behind a mutex.
 */
#include "engine/core/DateTime.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace stage {

namespace {

constexpr std::uint64_t LOCAL_BIT = 0x8000000000000000ull;
constexpr std::uint64_t UTC_BIT = 0x4000000000000000ull;
constexpr std::uint64_t TICKS_MASK = 0x3FFFFFFFFFFFFFFFull;
// A local time whose UTC ticks fall before year 1 stores them wrapped by this.
constexpr std::int64_t TICKS_CEILING = 0x4000000000000000ll;

struct ClockState {
    std::mutex mutex;
    DateTime::UtcClock clock;
};

ClockState& Clock() {
    static ClockState state;
    return state;
}

// Rounds towards minus infinity, where C++ division rounds towards zero: FloorDiv(-1, 400) is -1,
// not 0. Without it, times before 1970 or before an era's start would land in the wrong second or
// era.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 0001-01-01 of a proleptic Gregorian date, counted from a March-based year so that
// the leap day is the last day of its year.
std::int64_t DaysFromCivil(int year, int month, int day) {
    // January and February count as the end of the year before, so 2024-02-29 has y = 2023.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t monthIndex = (month + 9) % 12;  // March = 0
    // (153 * monthIndex + 2) / 5 is the number of days before that month: April (1) gives 31 and
    // May (2) gives 61.
    const std::int64_t dayOfYear = (153 * monthIndex + 2) / 5 + day - 1;
    // For 0001-01-01, y is 0 and monthIndex is 10, so dayOfYear and dayOfEra are both 306 and the
    // result below is day 0.
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 0000-03-01 is day 0 of era 0; 0001-01-01 comes 306 days later.
    return era * 146097 + dayOfEra - 306;
}

struct Civil {
    int year;
    int month;
    int day;
};

// The inverse of DaysFromCivil, using the same March-based years and 400-year eras of 146097 days.
Civil CivilFromDays(std::int64_t days) {
    const std::int64_t z = days + 306;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t dayOfEra = z - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives the year. Day 1460 is
    // the leap day ending year 3: (1460 - 1) / 365 = 3, while day 1461 gives (1461 - 1) / 365 = 4.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Reverses the month formula: day 30 gives 152 / 153 = 0, March, and day 31 gives 157 / 153 =
    // 1, April.
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    // Indexes 0 to 9 are March to December. 10 and 11 are January and February, which belong to
    // the next calendar year, hence the 1 added below.
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month indexes the table, so it must already be within 1..12; FromComponents checks that
// first.
int DaysInMonth(int year, int month) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : DAYS[month - 1];
}

std::int64_t Clamp(std::int64_t ticks) {
    if (ticks < 0) return 0;
    if (ticks > DateTime::MAX_TICKS) return DateTime::MAX_TICKS;
    return ticks;
}

// The zone's offset from UTC, in seconds, at a UTC instant.
std::int64_t OffsetSecondsAtUtc(std::int64_t utcTicks) {
    const std::time_t seconds =
        static_cast<std::time_t>(FloorDiv(utcTicks - DateTime::UNIX_EPOCH_TICKS, TimeSpan::TICKS_PER_SECOND));
    std::tm local{};
    // If the library cannot convert the instant, local time is taken to equal UTC.
    if (!localtime_r(&seconds, &local)) return 0;
    return local.tm_gmtoff;
}

std::int64_t UtcToLocalTicks(std::int64_t utcTicks) {
    return utcTicks + OffsetSecondsAtUtc(utcTicks) * TimeSpan::TICKS_PER_SECOND;
}

std::int64_t LocalToUtcTicks(std::int64_t localTicks) {
    const std::int64_t days = FloorDiv(localTicks, TimeSpan::TICKS_PER_DAY);
    const Civil civil = CivilFromDays(days);
    const std::int64_t tickOfDay = localTicks - days * TimeSpan::TICKS_PER_DAY;
    const std::int64_t secondOfDay = tickOfDay / TimeSpan::TICKS_PER_SECOND;
    std::tm local{};
    local.tm_year = civil.year - 1900;
    local.tm_mon = civil.month - 1;
    local.tm_mday = civil.day;
    local.tm_hour = static_cast<int>(secondOfDay / 3600);
    local.tm_min = static_cast<int>(secondOfDay / 60 % 60);
    local.tm_sec = static_cast<int>(secondOfDay % 60);
    // Lets mktime work out whether daylight saving applies at this local time.
    local.tm_isdst = -1;
    // mktime returns -1 on failure, but also for the second before the Unix epoch. Clearing errno
    // first lets the test below tell the two apart.
    errno = 0;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1) && errno != 0) {
        // Outside what the zone data covers: use the offset found near that instant.
        return localTicks - OffsetSecondsAtUtc(localTicks) * TimeSpan::TICKS_PER_SECOND;
    }
    // mktime only sees whole seconds, so the ticks below a second are added back here.
    return static_cast<std::int64_t>(seconds) * TimeSpan::TICKS_PER_SECOND + DateTime::UNIX_EPOCH_TICKS +
           tickOfDay % TimeSpan::TICKS_PER_SECOND;
}

std::int64_t SystemUtcTicks() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<Ticks>(sinceEpoch).count() + DateTime::UNIX_EPOCH_TICKS;
}

// Reads 1..maxDigits decimal digits at pos.
bool ReadNumber(std::string_view text, std::size_t& pos, std::size_t maxDigits, int& value) {
    const std::size_t start = pos;
    value = 0;
    while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    // Fails if no digit was read, or if another digit follows the longest allowed run: "20245-" is
    // refused as a four-digit year rather than cut to 2024. pos and value may have changed even on
    // failure.
    return pos > start && (pos >= text.size() || text[pos] < '0' || text[pos] > '9');
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(Clamp(ticks)), _kind(kind) {}

std::optional<DateTime> DateTime::FromComponents(int year, int month, int day, int hour, int minute, int second,
                                                 DateTimeKind kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    const std::int64_t ticks = DaysFromCivil(year, month, day) * TimeSpan::TICKS_PER_DAY +
                               hour * TimeSpan::TICKS_PER_HOUR + minute * TimeSpan::TICKS_PER_MINUTE +
                               second * TimeSpan::TICKS_PER_SECOND;
    return DateTime(ticks, kind);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::UtcNow() {
    UtcClock clock;
    {
        // The clock is copied under the lock but called after its release, so a clock function may
        // itself call SetUtcClock without deadlock, and replacing it cannot destroy the copy being
        // run.
        std::lock_guard lock(Clock().mutex);
        clock = Clock().clock;
    }
    return DateTime(clock ? clock() : SystemUtcTicks(), DateTimeKind::UTC);
}

void DateTime::SetUtcClock(UtcClock clock) {
    std::lock_guard lock(Clock().mutex);
    Clock().clock = std::move(clock);
}

int DateTime::Year() const { return CivilFromDays(_ticks / TimeSpan::TICKS_PER_DAY).year; }
int DateTime::Month() const { return CivilFromDays(_ticks / TimeSpan::TICKS_PER_DAY).month; }
int DateTime::Day() const { return CivilFromDays(_ticks / TimeSpan::TICKS_PER_DAY).day; }

int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((_ticks / TimeSpan::TICKS_PER_DAY + 1) % 7);
}

DateTime DateTime::Date() const { return DateTime(_ticks - _ticks % TimeSpan::TICKS_PER_DAY, _kind); }

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::LOCAL) return *this;
    return DateTime(UtcToLocalTicks(_ticks), DateTimeKind::LOCAL);
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::UTC) return *this;
    return DateTime(LocalToUtcTicks(_ticks), DateTimeKind::UTC);
}

std::int64_t DateTime::ToBinary() const {
    switch (_kind) {
        case DateTimeKind::LOCAL: {
            std::int64_t utc = LocalToUtcTicks(_ticks);
            // Happens early on 0001-01-01 in a zone ahead of UTC: 00:30 at two hours ahead is an
            // hour and a half below zero, which wraps to just under 2^62.
            if (utc < 0) utc += TICKS_CEILING;
            return static_cast<std::int64_t>((static_cast<std::uint64_t>(utc) & TICKS_MASK) | LOCAL_BIT);
        }
        case DateTimeKind::UTC:
            // MAX_TICKS is below 2^62, so the ticks never reach the flag bits.
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(_ticks) | UTC_BIT);
        case DateTimeKind::UNSPECIFIED:
            break;
    }
    return _ticks;
}

std::optional<DateTime> DateTime::FromBinary(std::int64_t data) {
    const auto bits = static_cast<std::uint64_t>(data);
    std::int64_t ticks = static_cast<std::int64_t>(bits & TICKS_MASK);
    // Tested before the UTC bit, so a number with both bits set is read as local.
    if (bits & LOCAL_BIT) {
        // UTC ticks just below year 1 (a local time near the start of the calendar) were wrapped.
        if (ticks > TICKS_CEILING - TimeSpan::TICKS_PER_DAY) ticks -= TICKS_CEILING;
        const std::int64_t local = UtcToLocalTicks(ticks);
        // The range is checked only after conversion, because unwrapped UTC ticks may be negative
        // until the zone's offset is added.
        if (local < 0 || local > MAX_TICKS) return std::nullopt;
        return DateTime(local, DateTimeKind::LOCAL);
    }
    if (ticks > MAX_TICKS) return std::nullopt;
    return DateTime(ticks, (bits & UTC_BIT) ? DateTimeKind::UTC : DateTimeKind::UNSPECIFIED);
}

std::string DateTime::ToBinaryString() const { return std::to_string(ToBinary()); }

std::optional<DateTime> DateTime::TryParseBinary(std::string_view text) {
    std::int64_t data = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, data);
    // from_chars stops at the first character it cannot use: "12x" yields 12 with ptr short of
    // end, so it is refused here. A number too large for 64 bits is reported through ec.
    if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return FromBinary(data);
}

std::optional<DateTime> DateTime::ParseDate(std::string_view text) {
    std::size_t pos = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    // The length is tested before text[pos++] reads the dash and steps over it.
    if (!ReadNumber(text, pos, 4, year) || pos >= text.size() || text[pos++] != '-') return std::nullopt;
    if (!ReadNumber(text, pos, 2, month) || pos >= text.size() || text[pos++] != '-') return std::nullopt;
    if (!ReadNumber(text, pos, 2, day) || pos != text.size()) return std::nullopt;
    // FromComponents rejects days that do not exist, so "2023-02-29" is absent.
    return FromComponents(year, month, day, 0, 0, 0, DateTimeKind::LOCAL);
}

std::string DateTime::ToString() const {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(),
                  Second());
    return buffer;
}

DateTime DateTime::operator+(TimeSpan span) const {
    std::int64_t sum = 0;
    // A sum too large for 64 bits is replaced by the calendar's end in the span's direction. One
    // that fits but leaves the calendar is clamped by the constructor.
    if (__builtin_add_overflow(_ticks, span.Ticks(), &sum)) sum = span.Ticks() > 0 ? MAX_TICKS : 0;
    return DateTime(sum, _kind);
}

DateTime DateTime::operator-(TimeSpan span) const {
    std::int64_t diff = 0;
    // Subtracting a negative span moves forward in time, so the sign test is the reverse of the
    // one in operator+.
    if (__builtin_sub_overflow(_ticks, span.Ticks(), &diff)) diff = span.Ticks() < 0 ? MAX_TICKS : 0;
    return DateTime(diff, _kind);
}

}  // namespace stage
