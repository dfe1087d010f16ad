/*
 * Tests the 3 by 3 sliding board as plain data, without a scene. Its parity check and its seeded
 * shuffle are compared with an independent answer: the set of boards found by actually sliding
 * tiles outward from the solved one. The other tests cover single moves, the solved test and the
 * handling of broken layouts.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <unordered_set>

#include "game/minigames/tiles/SlidingBoard.h"

namespace hog {
namespace {

using Cells = SlidingBoard::Cells;
constexpr int E = SlidingBoard::EMPTY;

// The box lid's deal: tile number = entry + 1 of the authored layout 7 5 4 / 2 3 0 / 1 6.
const Cells LID = {8, 6, 5, 3, 4, 1, 2, 7, E};

// Reads the nine cells as digits of a base 9 number, so different boards get different keys as
// long as each value is 0 to 8. The largest key is below 9^9, about 387 million, and fits easily.
std::uint64_t Key(const Cells& c) {
    std::uint64_t k = 0;
    for (int v : c) k = k * 9 + std::uint64_t(v);
    return k;
}

// Every board the solved one can reach by slides (and so every board that can be solved), found
// by walking the slides themselves rather than by counting inversions.
const std::unordered_set<std::uint64_t>& Reachable() {
    // A function-local static, so the search over all boards runs once, at first use, and later
    // calls share the result.
    static const std::unordered_set<std::uint64_t> reached = [] {
        std::unordered_set<std::uint64_t> seen{Key(SlidingBoard::Solved())};
        std::deque<Cells> open{SlidingBoard::Solved()};
        while (!open.empty()) {
            const SlidingBoard board(open.front());
            open.pop_front();
            for (int n = 1; n <= 8; ++n) {
                SlidingBoard next = board;
                // The insert succeeds only for a board not met before; this keeps each board from
                // being queued twice and lets the search end.
                if (next.Move(n) && seen.insert(Key(next.GetCells())).second) open.push_back(next.GetCells());
            }
        }
        return seen;
    }();
    return reached;
}

TEST(SlidingBoard, AtTheLidsStartOnlyTheTwoTilesBesideTheEmptyCellMove) {
    SlidingBoard board(LID);
    EXPECT_EQ(board.GetEmptyCell(), (SlidingBoard::Cell{2, 2}));
    for (int n = 1; n <= 8; ++n) {
        const bool besideEmpty = n == 1 || n == 7;  // cells (1, 2) and (2, 1)
        EXPECT_EQ(board.CanMove(n), besideEmpty) << n;
    }
    // Works on a copy, so the refused moves can be compared with the untouched deal.
    SlidingBoard tried = board;
    EXPECT_FALSE(tried.Move(8)) << "a far tile stays";
    EXPECT_FALSE(tried.Move(4)) << "a tile across the corner stays";
    EXPECT_EQ(tried.GetCells(), LID);
    ASSERT_TRUE(tried.Move(7));
    EXPECT_EQ(tried.GetEmptyCell(), (SlidingBoard::Cell{2, 1}));
    EXPECT_EQ(tried.At(2, 2), 7);
    EXPECT_EQ(tried.At(2, 1), E);
}

TEST(SlidingBoard, TheLidsDealIsSolvableAndItsParityCheckAgreesWithTheSlides) {
    // Counting the smaller tiles after each one gives 7 + 5 + 4 + 2 + 2 = 20; on a board three
    // cells wide an even count means solvable.
    EXPECT_EQ(SlidingBoard::Inversions(LID), 20);
    EXPECT_TRUE(SlidingBoard::IsSolvable(LID));
    EXPECT_TRUE(Reachable().count(Key(LID)));
    // Two tiles swapped by hand can never be slid right.
    Cells swapped = SlidingBoard::Solved();
    // Exchanges tiles 7 and 8, which leaves a single inversion, an odd count.
    std::swap(swapped[6], swapped[7]);
    EXPECT_FALSE(SlidingBoard::IsSolvable(swapped));
    EXPECT_FALSE(Reachable().count(Key(swapped)));
    EXPECT_EQ(Reachable().size(), 181440u) << "half of the 9! boards";
}

TEST(SlidingBoard, TheSeededShuffleIsAlwaysSolvableAndNeverSolved) {
    for (std::uint32_t seed = 0; seed < 500; ++seed) {
        const Cells cells = SlidingBoard::Shuffled(seed);
        ASSERT_TRUE(SlidingBoard::IsValid(cells)) << seed;
        // The empty cell is always dealt bottom right, as in the solved board.
        EXPECT_EQ(cells[8], E) << seed;
        EXPECT_TRUE(Reachable().count(Key(cells))) << "seed " << seed << " deals a board that cannot be solved";
        EXPECT_FALSE(SlidingBoard(cells).IsSolved()) << seed;
    }
    EXPECT_EQ(SlidingBoard::Shuffled(7), SlidingBoard::Shuffled(7)) << "a seed always deals the same board";
    EXPECT_NE(SlidingBoard::Shuffled(7), SlidingBoard::Shuffled(8));
}

TEST(SlidingBoard, SolvedOnlyInReadingOrderWithTheEmptyCellBottomRight) {
    EXPECT_TRUE(SlidingBoard().IsSolved());
    SlidingBoard board;
    ASSERT_TRUE(board.Move(8));  // 1 2 3 / 4 5 6 / 7 _ 8
    EXPECT_FALSE(board.IsSolved());
    // The second move of the same tile takes it back, since the empty cell is now where it came
    // from.
    ASSERT_TRUE(board.Move(8));
    EXPECT_TRUE(board.IsSolved());
    EXPECT_FALSE(SlidingBoard(LID).IsSolved());
}

TEST(SlidingBoard, ABrokenLayoutFallsBackToTheSolvedBoard) {
    // Tile 1 appears twice and tile 2 is missing.
    const Cells twice = {1, 1, 3, 4, 5, 6, 7, 8, E};
    EXPECT_FALSE(SlidingBoard::IsValid(twice));
    EXPECT_FALSE(SlidingBoard::IsSolvable(twice));
    EXPECT_EQ(SlidingBoard(twice).GetCells(), SlidingBoard::Solved());
    // There is no tile 9, and row and column -1 report that.
    EXPECT_EQ(SlidingBoard(LID).Find(9), (SlidingBoard::Cell{-1, -1}));
    EXPECT_FALSE(SlidingBoard(LID).CanMove(E));
}

}  // namespace
}  // namespace hog
