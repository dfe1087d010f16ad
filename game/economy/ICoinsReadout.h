#pragma once

namespace hog {

// The coin count shown inside an episode dialog (hint buying, episode failed, skip minigame),
// refreshed by the wallet when coins are granted.
class ICoinsReadout {
public:
    virtual ~ICoinsReadout() = default;
    virtual void UpdateCoinsPanelInfo() = 0;
};

}  // namespace hog
