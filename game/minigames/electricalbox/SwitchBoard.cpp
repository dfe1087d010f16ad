/*
 * Keeps the row of switch states and, for each switch, a cleaned list of the others it flips. The
 * constructor does the cleaning, so Flip can use group members as indices without checking them.
 */
#include "game/minigames/electricalbox/SwitchBoard.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace hog {

SwitchBoard::SwitchBoard(std::vector<bool> on, std::vector<std::vector<int>> groups) : _on(std::move(on)) {
    // One group per switch: missing lists count as empty and surplus ones are dropped.
    _groups.resize(_on.size());
    for (size_t i = 0; i < _groups.size() && i < groups.size(); ++i) {
        for (int member : groups[i]) {
            if (member < 0 || member >= Count() || member == int(i)) continue;
            // A repeated member would flip twice and cancel itself. On a board of three, {1, 2, 2,
            // 5} for switch 1 becomes {2}.
            if (std::find(_groups[i].begin(), _groups[i].end(), member) == _groups[i].end()) _groups[i].push_back(member);
        }
    }
}

bool SwitchBoard::AllOn() const { return std::all_of(_on.begin(), _on.end(), [](bool on) { return on; }); }

void SwitchBoard::Flip(int index) {
    if (index < 0 || index >= Count()) return;
    _on[size_t(index)] = !_on[size_t(index)];
    for (int member : _groups[size_t(index)]) _on[size_t(member)] = !_on[size_t(member)];
}

void SwitchBoard::SetAllOn() { std::fill(_on.begin(), _on.end(), true); }

int SwitchBoard::FewestPressesToSolve() const {
    // Boxes hold a handful of switches: every set of presses can be tried.
    const int n = Count();
    // Each extra switch doubles the work; 20 already mean about a million sets.
    if (n > 20) return -1;
    int best = -1;
    for (uint32_t presses = 0; presses < (uint32_t(1) << n); ++presses) {
        const int count = std::popcount(presses);
        if (best >= 0 && count >= best) continue;
        SwitchBoard trial = *this;
        for (int i = 0; i < n; ++i) {
            // Bit i stands for a press of switch i, so presses = 5 tries switches 0 and 2.
            if (presses & (uint32_t(1) << i)) trial.Flip(i);
        }
        if (trial.AllOn()) best = count;
    }
    return best;
}

}  // namespace hog
