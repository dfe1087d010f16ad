/*
 * Checks the focus logic of the binoculars without a scene: two selectors that step round a ring
 * of positions, and the random blur drawn for an unfocused view. Positions count from 1, and the
 * view is sharp only while both selectors stand on their right positions at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/minigames/binoculars/BinocularsFocus.h"

namespace hog {
namespace {

using Side = BinocularsFocus::Side;

TEST(BinocularsFocus, EachTapStepsItsOwnSelectorRoundOneToFiveAndTheViewIsSharpOnlyWithBoth) {
    struct Case {
        const char* what;
        int left, right;     // starting positions
        std::string taps;    // L or R
        int leftAfter, rightAfter;
        bool sharp;
    };
    // With five points and 1 as the right position, left 3 needs three taps (4, 5, 1) and right 5
    // needs one. Five taps from 1 come back to 1, so overshooting costs a full round.
    const Case cases[] = {
        {"no taps", 3, 5, "", 3, 5, false},
        {"round from the last back to 1", 5, 2, "L", 1, 2, false},
        {"only the right eyepiece right", 3, 5, "R", 3, 1, false},
        {"both right", 3, 5, "RLLL", 1, 1, true},
        {"the other order", 3, 5, "LLLR", 1, 1, true},
        {"once round past it", 1, 1, "LLLLL", 1, 1, true},
        {"one side right, the other once past", 4, 1, "LLR", 1, 2, false},
    };
    for (const Case& c : cases) {
        BinocularsFocus focus(5, c.left, c.right);
        for (char t : c.taps) focus.Step(t == 'L' ? Side::LEFT : Side::RIGHT);
        EXPECT_EQ(focus.Position(Side::LEFT), c.leftAfter) << c.what;
        EXPECT_EQ(focus.Position(Side::RIGHT), c.rightAfter) << c.what;
        EXPECT_EQ(focus.IsSharp(), c.sharp) << c.what;
    }
}

TEST(BinocularsFocus, RightPositionsOfItsOwnAndBadPositionsFallBackToOne) {
    // The last two arguments are the right positions: left goes from 1 to 4 in three steps, right
    // from 1 to 2 in one.
    BinocularsFocus other(5, 1, 1, 4, 2);
    EXPECT_FALSE(other.IsSharp());
    for (int i = 0; i < 3; ++i) other.Step(Side::LEFT);
    other.Step(Side::RIGHT);
    EXPECT_TRUE(other.IsSharp());
    // Out of range (0, 9) becomes 1 for the start and for the right position.
    BinocularsFocus bad(5, 0, 9, 0, 9);
    EXPECT_EQ(bad.Position(Side::LEFT), 1);
    EXPECT_EQ(bad.Position(Side::RIGHT), 1);
    EXPECT_TRUE(bad.IsSharp());
    // A selector with three points goes round after 3.
    BinocularsFocus three(3, 3, 1);
    EXPECT_EQ(three.Step(Side::LEFT), 1);
}

TEST(BinocularsFocus, AFreshBlurHasAWholeRadiusFifteenToTwentyNineAndStepsHalfToOne) {
    // A fixed seed makes the draws repeatable; 2000 of them over 15 whole radii leave ample room
    // to meet both 15 and 29.
    stage::Random::Seed(11);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const BlurAmount b = RandomBlur();
        ASSERT_GE(b.radius, 15);
        ASSERT_LE(b.radius, 29);
        ASSERT_GE(b.stepX, 0.5f);
        ASSERT_LE(b.stepX, 1.0f);
        ASSERT_GE(b.stepY, 0.5f);
        ASSERT_LE(b.stepY, 1.0f);
        sawLow |= b.radius == 15;
        sawHigh |= b.radius == 29;
        EXPECT_FALSE(b.IsSharp());
    }
    EXPECT_TRUE(sawLow && sawHigh) << "both ends of the radius are drawn";
}

}  // namespace
}  // namespace hog
