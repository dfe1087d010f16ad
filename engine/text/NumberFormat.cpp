/*
 * Turns numbers and strings into text and fills brace patterns with them. FormatList scans the
 * pattern from left to right, ParseField reads what stands between two braces, and WriteArg picks
 * a writer by the type the argument holds. Signed and unsigned integers end in the same padding
 * helper, floats and doubles in the same plain-notation helper. No state is kept between calls,
 * and a field that cannot be filled shows up in the output and the log instead of failing the
 * call.
 */
#include "engine/text/NumberFormat.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cmath>

namespace stage {

namespace {

template <typename F>
std::string Shortest(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Plain notation of the smallest double needs a little over 320 characters.
    char buffer[512];
    // Without a precision, to_chars writes the fewest digits that read back as the same F, so 0.1f
    // gives "0.1" and is not widened to a double first.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
    if (result.ec != std::errc()) return "NaN";
    return std::string(buffer, result.ptr);
}

std::string UnsignedPadded(std::uint64_t value, int minDigits) {
    std::string digits = std::to_string(value);
    // Padding only lengthens: 5 with minDigits 2 becomes "05", 305 stays "305", and a minDigits of
    // zero or less changes nothing.
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    return digits;
}

// Writes one argument; minDigits 0 means no padding was asked for.
std::string WriteArg(const FormatArg& arg, int minDigits) {
    return std::visit(
        [minDigits](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int64_t>) {
                return NumberFormat::ZeroPadded(v, minDigits);
            } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                return UnsignedPadded(v, minDigits);
            } else if constexpr (std::is_same_v<T, std::string_view>) {
                // Strings ignore the digit count, so "{0:00}" writes a string argument unchanged.
                return std::string(v);
            } else {
                if (minDigits == 0 || !std::isfinite(v)) return NumberFormat::ToShortest(v);
                // Halves go away from zero: under "{0:00}", 2.5 is written "03" and -2.5 is
                // written "-03".
                const double rounded = std::round(static_cast<double>(v));
                // The limit lies just below 2^63, about 9.22e18, past which the cast to int64
                // would be undefined. Such values are written unrounded and unpadded.
                if (std::fabs(rounded) >= 9.2e18) return NumberFormat::ToShortest(v);
                return NumberFormat::ZeroPadded(static_cast<std::int64_t>(rounded), minDigits);
            }
        },
        arg.Get());
}

// Reads "N" or "N:000" (the text between the braces); false when it is neither.
bool ParseField(std::string_view field, std::size_t& index, int& minDigits) {
    const std::size_t colon = field.find(':');
    // With no colon, find returns npos and substr takes the whole field.
    const std::string_view number = field.substr(0, colon);
    // Six digits at most keep the index at 999999 or below, so the sum cannot overflow.
    if (number.empty() || number.size() > 6) return false;
    index = 0;
    for (char c : number) {
        if (c < '0' || c > '9') return false;
        index = index * 10 + static_cast<std::size_t>(c - '0');
    }
    minDigits = 0;
    if (colon == std::string_view::npos) return true;
    const std::string_view spec = field.substr(colon + 1);
    if (spec.empty() || spec.size() > 64) return false;
    for (char c : spec) {
        if (c != '0') return false;
    }
    minDigits = static_cast<int>(spec.size());
    return true;
}

}  // namespace

std::string NumberFormat::FormatList(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 8 * args.size());
    bool reported = false;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '}') {
            // "}}" is an escaped brace; a lone one is kept as written.
            out += '}';
            i += (i + 1 < pattern.size() && pattern[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // The field ends at the first closing brace, so fields do not nest. For "{0:00}" at i = 0,
        // close is 5 and the field is "0:00".
        const std::size_t close = pattern.find('}', i + 1);
        const std::string_view field = close == std::string_view::npos ? pattern.substr(i + 1)
                                                                       : pattern.substr(i + 1, close - i - 1);
        std::size_t index = 0;
        int minDigits = 0;
        if (close != std::string_view::npos && ParseField(field, index, minDigits) && index < args.size()) {
            out += WriteArg(args[index], minDigits);
        } else {
            // With no closing brace left, the whole rest of the pattern is copied as text and the
            // loop ends.
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close + 1;
            out += pattern.substr(i, end - i);
            // One bad field per call is logged; later ones are still copied to the output.
            if (!reported) {
                Log::Write("TEXT", "format field '" + std::string(pattern.substr(i, end - i)) + "' in '" +
                                       std::string(pattern) + "' has no matching argument or format");
                reported = true;
            }
        }
        i = close == std::string_view::npos ? pattern.size() : close + 1;
    }
    return out;
}

std::string NumberFormat::ToDecimal(std::int64_t value) { return std::to_string(value); }

std::string NumberFormat::ZeroPadded(std::int64_t value, int minDigits) {
    if (value >= 0) return UnsignedPadded(static_cast<std::uint64_t>(value), minDigits);
    // Negating in unsigned arithmetic keeps the lowest value in range.
    return "-" + UnsignedPadded(0 - static_cast<std::uint64_t>(value), minDigits);
}

std::string NumberFormat::ToShortest(float value) { return Shortest(value); }
std::string NumberFormat::ToShortest(double value) { return Shortest(value); }

}  // namespace stage
