#include "game/minigames/tiles/SlidingBoard.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <utility>

namespace hog {

namespace {

SlidingBoard::Cell EmptyOf(const SlidingBoard::Cells& cells) {
    for (int i = 0; i < SlidingBoard::SIZE * SlidingBoard::SIZE; ++i) {
        if (cells[size_t(i)] == SlidingBoard::EMPTY) return {i / SlidingBoard::SIZE, i % SlidingBoard::SIZE};
    }
    return {};
}

}  // namespace

SlidingBoard::Cells SlidingBoard::Solved() { return {1, 2, 3, 4, 5, 6, 7, 8, EMPTY}; }

SlidingBoard::SlidingBoard() : _cells(Solved()), _empty(EmptyOf(_cells)) {}

SlidingBoard::SlidingBoard(const Cells& cells) : _cells(IsValid(cells) ? cells : Solved()), _empty(EmptyOf(_cells)) {}

bool SlidingBoard::IsValid(const Cells& cells) {
    Cells sorted = cells;
    std::sort(sorted.begin(), sorted.end());
    return sorted == Cells{EMPTY, 1, 2, 3, 4, 5, 6, 7, 8};
}

int SlidingBoard::Inversions(const Cells& cells) {
    int inversions = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        for (size_t j = i + 1; j < cells.size(); ++j) {
            if (cells[i] != EMPTY && cells[j] != EMPTY && cells[i] > cells[j]) ++inversions;
        }
    }
    return inversions;
}

bool SlidingBoard::IsSolvable(const Cells& cells) {
    // On an odd-width board a slide never changes the parity of the inversions, wherever the
    // empty cell is, and the solved board has none.
    return IsValid(cells) && Inversions(cells) % 2 == 0;
}

SlidingBoard::Cells SlidingBoard::Shuffled(std::uint32_t seed) {
    std::mt19937 random(seed);
    std::array<int, 8> tiles{1, 2, 3, 4, 5, 6, 7, 8};
    for (;;) {
        // Fisher-Yates by hand: the library's shuffle may differ between standard libraries.
        for (size_t i = tiles.size() - 1; i > 0; --i) {
            const size_t j = size_t(random() % (i + 1));
            std::swap(tiles[i], tiles[j]);
        }
        Cells cells{};
        std::copy(tiles.begin(), tiles.end(), cells.begin());
        cells[8] = EMPTY;
        // An odd deal becomes even by swapping its first two tiles.
        if (Inversions(cells) % 2 != 0) std::swap(cells[0], cells[1]);
        if (cells != Solved()) return cells;
    }
}

SlidingBoard::Cell SlidingBoard::Find(int number) const {
    if (number == EMPTY) return {};
    for (int i = 0; i < SIZE * SIZE; ++i) {
        if (_cells[size_t(i)] == number) return {i / SIZE, i % SIZE};
    }
    return {};
}

bool SlidingBoard::CanMove(int number) const {
    const Cell at = Find(number);
    if (at.row < 0) return false;
    const int dr = std::abs(at.row - _empty.row);
    const int dc = std::abs(at.column - _empty.column);
    return (at.column == _empty.column && dr == 1) || (at.row == _empty.row && dc == 1);
}

bool SlidingBoard::Move(int number) {
    if (!CanMove(number)) return false;
    const Cell from = Find(number);
    _cells[size_t(_empty.row * SIZE + _empty.column)] = number;
    _cells[size_t(from.row * SIZE + from.column)] = EMPTY;
    _empty = from;
    return true;
}

bool SlidingBoard::IsSolved() const {
    // The bottom-right cell is not looked at: with 1..8 everywhere else it is the empty one.
    for (int i = 0; i < SIZE * SIZE - 1; ++i) {
        if (_cells[size_t(i)] != i + 1) return false;
    }
    return true;
}

}  // namespace hog
