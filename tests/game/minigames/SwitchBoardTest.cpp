#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/minigames/electricalbox/SwitchBoard.h"

namespace hog {
namespace {

// The street lamps' box: five switches, each wired to its neighbours.
SwitchBoard LampBox(std::vector<bool> on = {true, false, true, false, true}) {
    return SwitchBoard(std::move(on), {{1}, {0, 2}, {1, 3}, {2, 4}, {3}});
}

std::string State(const SwitchBoard& board) {
    std::string s;
    for (int i = 0; i < board.Count(); ++i) s += board.IsOn(i) ? '1' : '0';
    return s;
}

TEST(SwitchBoard, APressFlipsTheSwitchAndItsWholeGroup) {
    struct Case {
        std::vector<int> presses;
        std::string after;
    };
    const Case cases[] = {
        {{}, "10101"},
        {{0}, "01101"},         // the end switch and its one neighbour
        {{2}, "11011"},         // the middle one and both neighbours
        {{4}, "10110"},
        {{2, 2}, "10101"},      // twice is undone
        {{0, 1}, "10001"},
        {{0, 1, 2}, "11111"},   // the shortest way on
        {{-1, 5, 99}, "10101"}, // presses off the board change nothing
    };
    for (const Case& c : cases) {
        SwitchBoard board = LampBox();
        for (int p : c.presses) board.Flip(p);
        EXPECT_EQ(State(board), c.after) << ::testing::PrintToString(c.presses);
        EXPECT_EQ(board.AllOn(), c.after == "11111") << ::testing::PrintToString(c.presses);
    }
}

TEST(SwitchBoard, BadWiringNeverFlipsAPressedSwitchTwiceOrReachesOffTheBoard) {
    // Switch 0 lists itself, a duplicate and switches that do not exist.
    SwitchBoard board({false, false, false}, {{0, 1, 1, 7, -2}, {}, {}});
    board.Flip(0);
    EXPECT_EQ(State(board), "110");
    // Fewer group lists than switches: the rest have no group.
    SwitchBoard shortLists({false, false}, {{1}});
    shortLists.Flip(1);
    EXPECT_EQ(State(shortLists), "01");
}

TEST(SwitchBoard, TheFewestPressesAreFoundOrTheBoardIsReportedUnsolvable) {
    struct Case {
        const char* what;
        SwitchBoard board;
        int fewest;
    };
    const Case cases[] = {
        {"the street's box as wired", LampBox(), 3},
        {"already on", LampBox({true, true, true, true, true}), 0},
        {"one press away", LampBox({false, false, true, true, true}), 1},
        // Two switches that always flip together can never differ and both be on.
        {"two tied switches apart", SwitchBoard({false, true}, {{1}, {0}}), -1},
        {"no switches", SwitchBoard({}, {}), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.board.FewestPressesToSolve(), c.fewest) << c.what;
}

}  // namespace
}  // namespace hog
