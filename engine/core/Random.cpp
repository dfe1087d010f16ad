/*
 * Draws numbers from one process-wide Mersenne Twister behind a mutex. Each draw goes through
 * Next, which seeds the engine from the system if neither Seed nor an earlier draw has done so.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <random>

namespace stage {

namespace {

struct Generator {
    std::mutex mutex;
    std::mt19937 engine;
    bool seeded = false;
};

Generator& State() {
    static Generator state;
    return state;
}

std::uint32_t SystemSeed() {
    std::random_device device;
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return device() ^ static_cast<std::uint32_t>(now) ^ static_cast<std::uint32_t>(now >> 32);
}

// One 32-bit draw; the caller holds the lock.
std::uint32_t Next(Generator& g) {
    if (!g.seeded) {
        g.engine.seed(SystemSeed());
        g.seeded = true;
    }
    return static_cast<std::uint32_t>(g.engine());
}

}  // namespace

void Random::Seed(std::uint32_t seed) {
    Generator& g = State();
    std::lock_guard lock(g.mutex);
    g.engine.seed(seed);
    g.seeded = true;
}

int Random::Range(int a, int b) {
    // An empty range uses up no draw, so the sequence seen by later calls stays the same.
    if (b <= a) return a;
    // Widening to 64 bits first matters for wide ranges: the distance from INT_MIN to INT_MAX does
    // not fit in an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Drawing again above the largest multiple of span keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    Generator& g = State();
    std::lock_guard lock(g.mutex);
    std::uint64_t draw = Next(g);
    while (draw >= limit) draw = Next(g);
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float a, float b) {
    // Value takes the lock itself, and the mutex is not recursive, so none is held here.
    const float t = Value();
    const float value = a + (b - a) * t;
    // Rounding of the product must not step outside the ends.
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

float Random::Value() {
    Generator& g = State();
    std::lock_guard lock(g.mutex);
    // The divisor is the largest 32-bit draw, so that draw gives exactly 1.
    return static_cast<float>(static_cast<double>(Next(g)) / 4294967295.0);
}

}  // namespace stage
