#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/flow/SharedTypes.h"

namespace stage {
class Object;
class Text;
class UiImage;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The strip of "+amount" tabs under an opening reward box: each kind's tab grows in when that
// kind has been shown, and all of them hide when the panel is shown or its animation ends.
class GiftBoxRewardPanel : public stage::Component {
public:
    static void Describe(stage::Schema<GiftBoxRewardPanel>& s);

    static constexpr float TAB_GROW_SECONDS = 0.5f;

    void ActivateRewardTab(RewardItemType type, int amount);
    void HideAllTabs();
    // The panel's own animation calls this at its end.
    void OnRewardAnimationEnd() { HideAllTabs(); }

protected:
    void OnEnable() override { HideAllTabs(); }

private:
    stage::Routine GrowTab(stage::Ref<stage::Object> tab);
    stage::Object* TabOf(RewardItemType type) const;
    stage::Text* TextOf(RewardItemType type) const;

    stage::Ref<stage::Object> _coinsTab;
    stage::Ref<stage::UiImage> _coinsIcon;
    stage::Ref<stage::Text> _coinsText;
    stage::Ref<stage::Object> _magnifierTab;
    stage::Ref<stage::UiImage> _magnifierIcon;
    stage::Ref<stage::Text> _magnifierText;
    stage::Ref<stage::Object> _timeTab;
    stage::Ref<stage::UiImage> _timeIcon;
    stage::Ref<stage::Text> _timeText;
    stage::Ref<stage::Object> _energyTab;
    stage::Ref<stage::UiImage> _energyIcon;
    stage::Ref<stage::Text> _energyText;
};

}  // namespace hog
