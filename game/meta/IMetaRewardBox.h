#pragma once
#include <functional>

namespace hog {

// The reward box of a meta location, on the meta game's reward object: once that object is
// shown it presents and grants the bundle of the shown location, closes the tasks dialog when
// the gift has appeared, and runs the action once the player has collected everything.
class IMetaRewardBox {
public:
    virtual ~IMetaRewardBox() = default;
    virtual void SetOnCompleteAction(std::function<void()> onComplete) = 0;
};

}  // namespace hog
