#pragma once
#include <cstdint>

namespace stage {

// The game's one random source. Unseeded play draws a fresh seed from the system at first use;
// tests call Seed for a repeatable sequence. The mapping from generator output to ranges is
// our own, so a seed gives the same draws with every standard library.
class Random {
public:
    static void Seed(std::uint32_t seed);
    // An integer in [a, b); a itself when b <= a.
    static int Range(int a, int b);
    // A float between a and b, both ends included (either order).
    static float Range(float a, float b);
    // A float in [0, 1], both ends included.
    static float Value();
};

}  // namespace stage
