#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace hog {

// The rules of the 3 x 3 sliding tiles without their pictures: eight numbered tiles and one
// empty cell; a tile next to the empty cell (not across a corner) slides into it. The board is
// solved when the tiles read 1 to 8 row by row with the empty cell bottom right.
class SlidingBoard {
public:
    static constexpr int SIZE = 3;
    static constexpr int EMPTY = 0;
    // Cells in reading order, row 0 at the top; EMPTY marks the empty cell.
    using Cells = std::array<int, SIZE * SIZE>;

    struct Cell {
        int row = -1;
        int column = -1;
        bool operator==(const Cell&) const = default;
    };

    SlidingBoard();
    // A board holding each of 1..8 once and one empty cell; anything else leaves it solved.
    explicit SlidingBoard(const Cells& cells);

    static bool IsValid(const Cells& cells);
    // Whether the tiles can be slid to the solved order: with the empty cell on the bottom row,
    // exactly when the count of tile pairs out of order is even.
    static bool IsSolvable(const Cells& cells);
    static int Inversions(const Cells& cells);
    static Cells Solved();
    // A seeded deal that is always solvable and never already solved.
    static Cells Shuffled(std::uint32_t seed);

    // The cell of a tile, or {-1, -1} for a number not on the board.
    Cell Find(int number) const;
    Cell GetEmptyCell() const { return _empty; }
    int At(int row, int column) const { return _cells[std::size_t(row * SIZE + column)]; }
    bool CanMove(int number) const;
    // Slides the tile into the empty cell; false (and no change) when it is not next to it.
    bool Move(int number);
    bool IsSolved() const;
    const Cells& GetCells() const { return _cells; }

private:
    Cells _cells;
    Cell _empty;
};

}  // namespace hog
