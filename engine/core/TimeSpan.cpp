/*
 * Builds tick counts from fractional units and does their arithmetic, clamping at the 64-bit
 * limits instead of wrapping. The factories share one rounding conversion, and the operators share
 * two overflow-checked helpers.
 */
#include "engine/core/TimeSpan.h"

#include <cmath>
#include <limits>

namespace stage {

namespace {

constexpr std::int64_t MAX_TICKS = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MIN_TICKS = std::numeric_limits<std::int64_t>::min();

TimeSpan FromUnits(double value, double ticksPerUnit) {
    // NaN would fail both range tests below and reach the integer cast, which is undefined for it.
    if (std::isnan(value)) return TimeSpan();
    const double ticks = std::round(value * ticksPerUnit);
    // 2^63 is exactly representable; anything at or above it saturates.
    if (ticks >= 9223372036854775808.0) return TimeSpan(MAX_TICKS);
    if (ticks <= -9223372036854775808.0) return TimeSpan(MIN_TICKS);
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // A sum overflows only when both operands have the same sign, so b's sign tells which limit
    // was passed.
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? MAX_TICKS : MIN_TICKS;
    return sum;
}

std::int64_t SaturatingSub(std::int64_t a, std::int64_t b) {
    std::int64_t diff = 0;
    if (__builtin_sub_overflow(a, b, &diff)) return b < 0 ? MAX_TICKS : MIN_TICKS;
    return diff;
}

}  // namespace

TimeSpan TimeSpan::FromDays(double days) { return FromUnits(days, TICKS_PER_DAY); }
TimeSpan TimeSpan::FromHours(double hours) { return FromUnits(hours, TICKS_PER_HOUR); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromUnits(minutes, TICKS_PER_MINUTE); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return FromUnits(seconds, TICKS_PER_SECOND); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return FromUnits(milliseconds, TICKS_PER_MILLISECOND); }

TimeSpan TimeSpan::operator+(TimeSpan o) const { return TimeSpan(SaturatingAdd(_ticks, o._ticks)); }
TimeSpan TimeSpan::operator-(TimeSpan o) const { return TimeSpan(SaturatingSub(_ticks, o._ticks)); }
// Negating the minimum gives the maximum, because its true opposite does not fit.
TimeSpan TimeSpan::operator-() const { return TimeSpan(SaturatingSub(0, _ticks)); }

}  // namespace stage
