#pragma once

namespace hog {

// A screen's energy read-out (the packages screen, the meta game's top panel): the wallet
// refreshes it and starts its bar animation whenever energy is granted.
class IEnergyPanel {
public:
    virtual ~IEnergyPanel() = default;
    // Energy, a slash and the maximum, with the bar filled to match.
    virtual void UpdateEnergyPanelInfo() = 0;
    // Starts the bar's animation for this many points (negative when energy was spent).
    virtual void AnimateEnergyProgress(int amountOfEnergy) = 0;
};

}  // namespace hog
