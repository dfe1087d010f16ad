#pragma once
#include "game/economy/RewardBox.h"

namespace hog {

// The reward of a finished meta location: that location's bundle, given once. The meta game
// sets the location and the action that continues its unlock sequence before showing the box;
// a box with nothing to give still runs that action.
class MetaRewardBox : public RewardBox {
public:
    static void Describe(stage::Schema<MetaRewardBox>& s);

    // Locations counted from 1.
    void SetLocationIndex(int locationIndex) { _locationIndex = locationIndex; }
    int GetLocationIndex() const { return _locationIndex; }
    // Runs when the box has flown in, before the player opens it (the meta game closes its
    // tasks dialog there).
    void SetOnAppearedAction(std::function<void()> action) { _onAppeared = std::move(action); }

protected:
    std::shared_ptr<RewardBundle> InitRewardBundle() override;
    std::string RewardId() const override;
    void PlayIntroSound() override;
    void NothingToGive() override;
    void GiftAppearAnimationEnded() override;

private:
    int _locationIndex = 0;
    std::function<void()> _onAppeared;
};

}  // namespace hog
