/*
 * Keeps two flags per bolt, turnable and fallen, and works out what a clamp does from them on
 * demand. Bolt numbers are 1-based and pass Valid before they index a vector, so a number out of
 * range counts as a bolt that is not there. Fall does not ask whether the bolt can turn; that
 * answer comes from TryBolt.
 */
#include "game/minigames/handcuffs/ClampBolts.h"

#include <cstddef>

namespace hog {

ClampBolts::ClampBolts(int count, std::vector<int> rusty, std::vector<std::vector<int>> oiled)
    : _turnable(std::size_t(count < 0 ? 0 : count), true), _fallen(_turnable.size(), false), _oiled(std::move(oiled)) {
    for (int bolt : rusty) {
        if (Valid(bolt)) _turnable[std::size_t(bolt - 1)] = false;
    }
}

bool ClampBolts::CanTurn(int bolt) const { return Valid(bolt) && _turnable[std::size_t(bolt - 1)]; }
bool ClampBolts::HasFallen(int bolt) const { return Valid(bolt) && _fallen[std::size_t(bolt - 1)]; }

bool ClampBolts::IsClampOff(int clamp) const {
    const int low = 2 * clamp - 1;
    const int high = 2 * clamp;
    if (!Valid(low)) return false;
    // An odd last bolt holds its clamp alone.
    return HasFallen(low) && (!Valid(high) || HasFallen(high));
}

bool ClampBolts::AllClampsOff() const {
    for (int clamp = 1; clamp <= ClampCount(); ++clamp) {
        if (!IsClampOff(clamp)) return false;
    }
    return Count() > 0;
}

ClampBolts::Try ClampBolts::TryBolt(int bolt) const {
    if (!Valid(bolt) || HasFallen(bolt)) return Try::NONE;
    return CanTurn(bolt) ? Try::TURNS : Try::SHAKES;
}

void ClampBolts::Oil(int oil) {
    if (oil < 1 || oil > int(_oiled.size())) return;
    for (int bolt : _oiled[std::size_t(oil - 1)]) {
        if (Valid(bolt)) _turnable[std::size_t(bolt - 1)] = true;
    }
}

int ClampBolts::Fall(int bolt) {
    if (!Valid(bolt) || HasFallen(bolt)) return 0;
    _fallen[std::size_t(bolt - 1)] = true;
    // Odd bolts pair upward and even ones downward: 3 looks at 4, 4 looks at 3.
    const int partner = bolt % 2 == 1 ? bolt + 1 : bolt - 1;
    if (Valid(partner) && !HasFallen(partner)) return 0;
    // Of five bolts the last has no partner, so (5 + 1) / 2 gives clamp 3; bolts 3 and 4 give (4 +
    // 1) / 2 = 2.
    const int higher = Valid(partner) && partner > bolt ? partner : bolt;
    return (higher + 1) / 2;
}

}  // namespace hog
