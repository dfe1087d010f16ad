#pragma once
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace stage {

// One argument of NumberFormat::Format: an integer, a float, a double or a string. Characters
// and booleans are refused at compile time so that a stray 'x' or flag is never printed as a
// number.
class FormatArg {
public:
    template <std::integral T>
        requires(!std::is_same_v<T, bool> && !std::is_same_v<T, char> && !std::is_same_v<T, char8_t> &&
                 !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t>)
    FormatArg(T value) {
        if constexpr (std::is_signed_v<T>) {
            _value = static_cast<std::int64_t>(value);
        } else {
            _value = static_cast<std::uint64_t>(value);
        }
    }
    FormatArg(float value) : _value(value) {}
    FormatArg(double value) : _value(value) {}
    FormatArg(std::string_view value) : _value(value) {}
    FormatArg(const char* value) : _value(std::string_view(value ? value : "")) {}
    FormatArg(const std::string& value) : _value(std::string_view(value)) {}

    using Value = std::variant<std::int64_t, std::uint64_t, float, double, std::string_view>;
    const Value& Get() const { return _value; }

private:
    Value _value;
};

// Numbers written for players, keys and events. Format is a small composite formatter:
// "{N}" writes argument N (integers in decimal, floats in their shortest round-trip decimal
// form, strings as they are), "{N:00}" writes a number with at least as many digits as zeros
// (floats rounded half away from zero first), "{{" and "}}" write braces. A field naming a
// missing argument or an unknown format is written out literally and logged.
class NumberFormat {
public:
    template <typename... Args>
    static std::string Format(std::string_view pattern, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return FormatList(pattern, {});
        } else {
            const FormatArg list[] = {FormatArg(args)...};
            return FormatList(pattern, std::span<const FormatArg>(list));
        }
    }
    static std::string FormatList(std::string_view pattern, std::span<const FormatArg> args);

    // Decimal digits without leading zeros ("-12", "0", "305").
    static std::string ToDecimal(std::int64_t value);
    // At least minDigits digits, padded with zeros after the sign (5, 2 → "05"; −5, 2 → "-05").
    static std::string ZeroPadded(std::int64_t value, int minDigits);
    // The shortest plain decimal form that reads back as the same value ("0.1", "2", "-0.0001"),
    // never in exponent form; "NaN", "Infinity" and "-Infinity" for the special values.
    static std::string ToShortest(float value);
    static std::string ToShortest(double value);
};

}  // namespace stage
