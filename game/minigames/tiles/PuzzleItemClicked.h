#pragma once
#include "engine/core/Component.h"

namespace stage {
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class PuzzleBoard;

// One numbered tile of the sliding puzzle: a press asks the board to slide it.
class PuzzleItemClicked : public stage::Component {
public:
    static void Describe(stage::Schema<PuzzleItemClicked>& s);

    int GetNumber() const { return number; }
    // Into the cell's place on the board, drawn above the cells before it.
    void MoveToPosition(int row, int column);

protected:
    void OnPointerDown(const stage::Pointer& pointer) override;

private:
    PuzzleBoard* Board() const;

    // Configuration
    int number = 0;
};

}  // namespace hog
