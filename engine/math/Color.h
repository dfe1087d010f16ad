#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace stage {

// An RGBA colour with float channels in 0..1, as tints, text colours and slot lock markers use it.
// Content authors it in bytes (0..255) or as "#RRGGBB[AA]"; comparisons are approximate, so a
// colour that went through /255 and back still equals the authored one.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    // Channels authored as bytes, divided by 255.
    static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case; anything else is absent.
    static std::optional<Color> FromHex(std::string_view text);
    // "#RRGGBBAA" with each channel clamped to 0..1 and rounded to the nearest byte.
    std::string ToHex() const;

    // Straight interpolation with t clamped to [0, 1].
    static Color Lerp(Color from, Color to, float t);

    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Channel-wise product (a tint applied to a colour).
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }

    // Equal when the squared distance of the four channels is below 1e-10.
    constexpr bool operator==(Color o) const {
        const Color d = *this - o;
        return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
    }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace stage
