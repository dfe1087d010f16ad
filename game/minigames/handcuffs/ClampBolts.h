#pragma once
#include <vector>

namespace hog {

// The handcuff clamps' rules without their pictures: bolts numbered 1..count hold clamps in pairs
// (1 with 2 on clamp 1, 3 with 4 on clamp 2, ...). A bolt that is not rusty, or rusty but oiled,
// turns out under the wrench; a rusty one only shakes. Oiling k frees its configured bolts.
class ClampBolts {
public:
    enum class Try { TURNS, SHAKES, NONE };

    // rusty: the bolts' numbers that start rusty; oiled[k]: the bolts oil k (0-based) frees.
    ClampBolts(int count, std::vector<int> rusty, std::vector<std::vector<int>> oiled);

    int Count() const { return int(_turnable.size()); }
    int ClampCount() const { return (Count() + 1) / 2; }
    bool CanTurn(int bolt) const;
    bool HasFallen(int bolt) const;
    bool IsClampOff(int clamp) const;
    bool AllClampsOff() const;

    // The wrench on a bolt: whether it turns out, only shakes, or is not there to turn.
    Try TryBolt(int bolt) const;
    // The oil of this number (1-based) has soaked in: its bolts turn from now on.
    void Oil(int oil);
    // The bolt has dropped out: the clamp this completes (higher number / 2), or 0.
    int Fall(int bolt);

private:
    bool Valid(int bolt) const { return bolt >= 1 && bolt <= Count(); }

    std::vector<bool> _turnable;
    std::vector<bool> _fallen;
    std::vector<std::vector<int>> _oiled;
};

}  // namespace hog
