#pragma once
#include "game/meta/CleaningTaskCompletion.h"

namespace hog {

// Cleaning in the open: no sweeping sound, the dust settles at each mark, and the litter goes
// all at once when the broom is done.
class OutDoorCleaning : public CleaningTaskCompletion {
public:
    static void Describe(stage::Schema<OutDoorCleaning>& s);

protected:
    bool IsOutdoor() const override { return true; }
};

}  // namespace hog
