/*
 * Checks the bounds, the spread and the repeatability of the shared random generator. Tests that
 * draw from it seed it first, so a failure repeats from run to run.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

using stage::Random;

TEST(Random, IntegerRangeExcludesTheTopAndReturnsAWhenEmpty) {
    Random::Seed(1234);
    struct Case { int a; int b; };
    const Case empty[] = {{0, 0}, {5, 5}, {7, 3}, {-1, -4}};
    // With no value to choose from, the first argument comes back, even when it is the larger one:
    // (7, 3) gives 7.
    for (const auto& c : empty) EXPECT_EQ(Random::Range(c.a, c.b), c.a) << c.a << ".." << c.b;

    // "15..29" is Range(15, 30): every value shows up and 30 never does.
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(15, 30);
        ASSERT_GE(v, 15);
        ASSERT_LT(v, 30);
        seen.insert(v);
    }
    // The values 15 to 29 make 15 in all, and 2000 draws leave practically no chance of missing
    // one.
    EXPECT_EQ(seen.size(), 15u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(4, 5), 4);
    for (int i = 0; i < 100; ++i) {
        const int v = Random::Range(-3, 0);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 0);
    }
    // The widest range does not overflow.
    const int lowest = std::numeric_limits<int>::min();
    const int highest = std::numeric_limits<int>::max();
    // The span between these limits does not fit in an int.
    for (int i = 0; i < 100; ++i) EXPECT_LT(Random::Range(lowest, highest), highest);
}

TEST(Random, FloatRangeStaysWithinBothEnds) {
    Random::Seed(99);
    // Starting at the opposite ends guarantees that the draws replace both values.
    float lowest = 1;
    float highest = 0;
    for (int i = 0; i < 5000; ++i) {
        const float v = Random::Range(0.5f, 1.0f);
        ASSERT_GE(v, 0.5f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float reversed = Random::Range(1.0f, 0.5f);
        ASSERT_GE(reversed, 0.5f);
        ASSERT_LE(reversed, 1.0f);
        const float unit = Random::Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
    // Spread over the range, not stuck at one end.
    EXPECT_LT(lowest, 0.51f);
    // Each margin of 0.01 is 2% of the 0.5 wide range, about 100 of 5000 even draws.
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, SameSeedGivesTheSameSequence) {
    // Mixes the three kinds of draw, so they must repeat together from one seed.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::Range(-1.0f, 1.0f));
            out.push_back(Random::Value());
        }
        return out;
    };
    Random::Seed(42);
    const auto first = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), first);
    Random::Seed(43);
    EXPECT_NE(draw(), first);
}
