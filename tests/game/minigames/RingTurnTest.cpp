/*
 * Checks the safe's ring arithmetic in whole degrees: a tap takes 36 off, a full turn collapses to
 * 0, and the tap count and the opening test work on the same angles.
 */
#include <gtest/gtest.h>

#include <array>

#include "game/minigames/safe/RingTurn.h"

namespace hog {
namespace {

TEST(RingTurn, EachTapTurnsThirtySixDegreesKeepingTheSign) {
    struct Case {
        int from;
        int to;
    };
    const Case cases[] = {
        {108, 72}, {72, 36}, {36, 0}, {0, -36}, {-36, -72}, {-324, 0}, {-288, -324}, {324, 288},
    };
    for (const auto& c : cases) EXPECT_EQ(RingTurn::Next(c.from), c.to) << c.from;
}

TEST(RingTurn, TapsUntilUpright) {
    struct Case {
        int start;
        int taps;
    };
    // From -36 the taps run through -72 down to -324 and the ninth wraps to 0; 50 is no multiple
    // of 36, so it never reaches 0.
    const Case cases[] = {{108, 3}, {36, 1}, {0, 0}, {-36, 9}, {324, 9}, {180, 5}, {50, -1}};
    for (const auto& c : cases) EXPECT_EQ(RingTurn::TapsToUpright(c.start), c.taps) << c.start;
    // An upright ring tapped once needs ten taps in all to come back.
    EXPECT_EQ(1 + RingTurn::TapsToUpright(RingTurn::Next(0)), 10);
}

TEST(RingTurn, TheSafeOpensOnlyWithAllThreeUpright) {
    EXPECT_TRUE(RingTurn::AllUpright({0, 0, 0}));
    EXPECT_TRUE(RingTurn::AllUpright({0, -360, 360}));
    EXPECT_FALSE(RingTurn::AllUpright({0, 0, -36}));
    EXPECT_FALSE(RingTurn::AllUpright({36, 0, 0}));
}

}  // namespace
}  // namespace hog
