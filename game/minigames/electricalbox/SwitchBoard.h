#pragma once
#include <cstddef>
#include <vector>

namespace hog {

// The rules of the electrical box without its pictures: a row of switches, each wired to a group
// of others. Flipping one flips its group too; the lights come back when every switch is on.
class SwitchBoard {
public:
    SwitchBoard() = default;
    // Group members outside the board, and a switch listed in its own group, are ignored: the
    // pressed switch always flips exactly once.
    SwitchBoard(std::vector<bool> on, std::vector<std::vector<int>> groups);

    int Count() const { return int(_on.size()); }
    bool IsOn(int index) const { return index >= 0 && index < Count() && _on[std::size_t(index)]; }
    bool AllOn() const;
    // Flips the switch and its group; an index outside the board does nothing.
    void Flip(int index);
    void SetAllOn();

    // The fewest presses that turn every switch on from the present state, or -1 when no set of
    // presses does (the order of presses does not matter, and pressing a switch twice undoes it).
    int FewestPressesToSolve() const;

private:
    std::vector<bool> _on;
    std::vector<std::vector<int>> _groups;
};

}  // namespace hog
