#pragma once

namespace hog {

// The advertising layer's rewarded advertisement that adds energy when watched to the end.
class IRewardedEnergyAd {
public:
    virtual ~IRewardedEnergyAd() = default;
    // True when an advertisement was shown; false (nothing shown) when none was ready.
    virtual bool ShowRewardedToAddEnergy() = 0;
};

}  // namespace hog
