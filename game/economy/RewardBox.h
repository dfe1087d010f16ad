#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "game/economy/GiftBoxSteps.h"
#include "game/economy/RewardBundle.h"

namespace stage {
class Object;
class Text;
class Button;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class GiftBoxRewardPanel;

// A gift box that flies in when its object is shown, waits for the player to open it, then
// grants its bundle through the wallet (exactly once per reward) and shows each kind rising
// with its "+amount" before the box hides itself. The kinds of box say which bundle they give
// and under which identity it is granted.
class RewardBox : public stage::Component {
public:
    static void Describe(stage::Schema<RewardBox>& s);

    static constexpr float ITEM_RISE = 150;  // reference pixels: 1.5 units
    static constexpr float ITEM_RISE_SECONDS = 1;
    static constexpr float TRAIL_DELAY_SECONDS = 1;
    static constexpr float HIDE_DELAY_SECONDS = 0.5f;

    void SetOnCompleteAction(std::function<void()> action) { OnComplete = std::move(action); }
    // Called by the fly-in animation when it ends.
    void OnGiftAppearingAnimationEnd();
    // The press on the open button (content binds it; the box also listens itself).
    void OpenGift();

    bool IsOpening() const { return _opening; }
    const std::shared_ptr<RewardBundle>& GetCurrentBundle() const { return _currRewardBundle; }

    std::function<void()> OnComplete;

protected:
    void OnEnable() override;

    // Takes the bundle this showing gives; null when there is none (already given, no list).
    virtual std::shared_ptr<RewardBundle> InitRewardBundle() = 0;
    // The identity the bundle is granted under.
    virtual std::string RewardId() const = 0;
    virtual void GiftAppearAnimationEnded() {}
    virtual void PlayIntroSound();
    // The box has nothing to give: it hides (and the meta box lets its sequence go on).
    virtual void NothingToGive();

    void HideBox();

private:
    stage::Routine Opening();
    GiftBoxSteps::Parts Parts();
    stage::Object* ItemOf(RewardItemType type) const;
    stage::Text* TextOf(RewardItemType type) const;
    static void SetShown(const stage::Ref<stage::Object>& object, bool shown);

    // Configuration
    stage::Ref<stage::Object> _giftIcon;
    stage::Ref<stage::Button> _openGift;
    stage::Ref<stage::Object> _gift;
    stage::Ref<stage::Object> _bgShine;
    stage::Ref<stage::Object> _rewardGift;
    stage::Ref<stage::Object> _rewardCoins;
    stage::Ref<stage::Object> _rewardMagnifier;
    stage::Ref<stage::Object> _rewardTime;
    stage::Ref<stage::Object> _rewardEnergy;
    stage::Ref<stage::Text> _rewardCoinsText;
    stage::Ref<stage::Text> _rewardMagnifierText;
    stage::Ref<stage::Text> _rewardTimeText;
    stage::Ref<stage::Text> _rewardEnergyText;
    stage::Ref<stage::Object> _coinsTrail;
    stage::Ref<GiftBoxRewardPanel> _giftBoxRewardPanel;
    std::string _idleAnimName = "_giftIdleAnim";
    std::string _getGiftAnimName = "_GetGiftFromDialogAnim";

    // Run-time state
    std::shared_ptr<RewardBundle> _currRewardBundle;
    stage::Vec3 _startPos;
    std::array<stage::Vec3, 4> _itemStarts{};
    bool _opening = false;
    int _openListener = 0;
};

}  // namespace hog
