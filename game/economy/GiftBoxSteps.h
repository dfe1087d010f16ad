#pragma once
#include <functional>
#include <string>

#include "engine/core/Handle.h"

namespace stage {
class Object;
class Button;
}  // namespace stage

namespace hog {

// The steps every gift box shares: the closed gift flying in, and the idle gift waiting for its
// open button. The boxes differ only in what they give once opened.
struct GiftBoxSteps {
    struct Parts {
        stage::Object* box = nullptr;
        stage::Ref<stage::Object> giftIcon;
        stage::Ref<stage::Button> openGift;
        stage::Ref<stage::Object> gift;
        stage::Ref<stage::Object> bgShine;
        stage::Ref<stage::Object> rewardGift;
    };

    // Hides the shine, the idle gift, the rewards and the open button (enabled for later), shows
    // the closed gift and plays the box's fly-in; false when the box has no fly-in to play.
    static bool StartFlyIn(const Parts& parts, const std::string& flyInState);
    // Hides the closed gift, stops the fly-in, shows the idle gift playing its state, the shine
    // and the open button, whose next press runs `onOpen` (replacing `listener`'s earlier one).
    static void WaitForOpening(const Parts& parts, const std::string& idleState, int& listener,
                               std::function<void()> onOpen);
};

}  // namespace hog
