#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/economy/GiftBoxSteps.h"

namespace stage {
class Object;
class Button;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class CoinsPanelAnimations;

// The gift at the end of the seasonal event: once it has flown in it marks the event ended;
// opened, it gives its 30 coins once and flies them into the coin read-out.
class ChristmasRewardBox : public stage::Component {
public:
    static void Describe(stage::Schema<ChristmasRewardBox>& s);

    static constexpr int GIFT_COINS = 30;
    static constexpr float COIN_RISE = 150;  // reference pixels: 1.5 units
    static constexpr float COIN_RISE_SECONDS = 1;
    static constexpr float TRAIL_DELAY_SECONDS = 1;

    void OnGiftAppearingAnimationEnd();
    void OpenGift();
    bool IsOpening() const { return _opening; }

protected:
    void OnEnable() override;

private:
    stage::Routine Opening();
    GiftBoxSteps::Parts Parts();
    static void SetShown(const stage::Ref<stage::Object>& object, bool shown);

    stage::Ref<stage::Object> _giftIcon;
    stage::Ref<stage::Button> _openGift;
    stage::Ref<stage::Object> _gift;
    stage::Ref<stage::Object> _bgShine;
    stage::Ref<stage::Object> _rewardGift;
    stage::Ref<stage::Object> _rewardCoins;
    stage::Ref<stage::Object> _coinsTrail;
    stage::Ref<stage::Object> _christmasEventButton;
    stage::Ref<CoinsPanelAnimations> _coinsPanelAnimations;

    bool _opening = false;
    bool _ready = false;
    int _openListener = 0;
};

}  // namespace hog
