/*
 * Takes the seasonal gift from its fly-in to the coin read-out. Enabling the object starts the
 * fly-in, whose end makes the box ready and waits for a press; OpenGift then runs Opening, which
 * grants, lifts the coins and hands them to CoinsPanelAnimations. The flags _ready and _opening
 * keep these stages in order, and the final callback hides the box and resets it for another
 * showing.
 */
#include "game/economy/ChristmasRewardBox.h"

#include "engine/anim/Animator.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/economy/CoinsPanelAnimations.h"
#include "game/economy/GiftBoxSteps.h"
#include "game/economy/RewardGrants.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"

namespace hog {

void ChristmasRewardBox::Describe(stage::Schema<ChristmasRewardBox>& s) {
    s.Field("_giftIcon", &ChristmasRewardBox::_giftIcon);
    s.Field("_openGift", &ChristmasRewardBox::_openGift);
    s.Field("_gift", &ChristmasRewardBox::_gift);
    s.Field("_bgShine", &ChristmasRewardBox::_bgShine);
    s.Field("_rewardGift", &ChristmasRewardBox::_rewardGift);
    s.Field("_rewardCoins", &ChristmasRewardBox::_rewardCoins);
    s.Field("_coinsTrail", &ChristmasRewardBox::_coinsTrail);
    s.Field("_christmasEventButton", &ChristmasRewardBox::_christmasEventButton);
    s.Field("_coinsPanelAnimations", &ChristmasRewardBox::_coinsPanelAnimations);
    s.State("_opening", &ChristmasRewardBox::_opening);
    s.Method("OnGiftAppearingAnimationEnd", &ChristmasRewardBox::OnGiftAppearingAnimationEnd);
    s.Method("OpenGift", &ChristmasRewardBox::OpenGift);
}

void ChristmasRewardBox::SetShown(const stage::Ref<stage::Object>& object, bool shown) {
    if (stage::Object* o = object.Get()) o->SetActive(shown);
}

void ChristmasRewardBox::OnEnable() {
    _opening = false;
    _ready = false;
    // If the fly-in cannot start, its end is handled at once, so the box can still be opened. The
    // flags are reset first because the handler returns early when _ready is already set.
    if (!GiftBoxSteps::StartFlyIn(Parts(), "_GetGiftFromDialogAnim")) OnGiftAppearingAnimationEnd();
}

GiftBoxSteps::Parts ChristmasRewardBox::Parts() { return {GetObject(), _giftIcon, _openGift, _gift, _bgShine, _rewardGift}; }

void ChristmasRewardBox::OnGiftAppearingAnimationEnd() {
    // The handler can be reached from the animation as well as from OnEnable; only the first call
    // in a showing counts, so the opening listener is set up once.
    if (_ready) return;
    _ready = true;
    GamePreferences::Set(PrefKeys::CHRISTMAS_EVENT_IS_ENDED, 1);
    SetShown(_christmasEventButton, false);
    const stage::Ref<ChristmasRewardBox> self(this);
    GiftBoxSteps::WaitForOpening(Parts(), "_giftIdleAnim", _openListener, [self] {
        if (ChristmasRewardBox* box = self.Get()) box->OpenGift();
    });
}

void ChristmasRewardBox::OpenGift() {
    // Ignores presses made before the gift has landed and repeated presses while it is opening.
    if (_opening || !_ready) return;
    _opening = true;
    if (stage::Button* open = _openGift.Get()) open->SetInteractable(false);
    StartRoutine(Opening());
}

stage::Routine ChristmasRewardBox::Opening() {
    SetShown(_bgShine, false);
    SetShown(_gift, false);
    SetShown(_rewardGift, true);
    // The coins the gift shows are the coins it gives, once, even when it is opened again.
    const bool given = RewardGrants::GrantOnce(RewardGrants::SEASONAL_GIFT_ID, {{RewardItemType::COIN, GIFT_COINS}}) ==
                       RewardGrants::Result::GRANTED;
    // The resting position is kept so that the closing step can undo both the rise here and the
    // flight that follows.
    const stage::Ref<stage::Object> coins = _rewardCoins;
    const stage::Vec3 start = coins ? coins->GetTransform().GetLocalPosition() : stage::Vec3{};
    for (float elapsed = 0; elapsed < COIN_RISE_SECONDS; elapsed += stage::Time::DeltaTime()) {
        if (stage::Object* c = coins.Get()) {
            // The rise is linear from the resting height: halfway through the one second, the
            // coins are 75 pixels up.
            c->GetTransform().SetLocalPosition({start.x, start.y + COIN_RISE * elapsed / COIN_RISE_SECONDS, start.z});
        }
        co_await stage::NextFrame();
    }
    co_await stage::Wait(TRAIL_DELAY_SECONDS);
    SetShown(_coinsTrail, true);
    const stage::Ref<ChristmasRewardBox> self(this);
    // Runs when the coin animation is over. The flight has moved the coins and shrunk them towards
    // zero, so without this reset a second showing would start with them misplaced and all but
    // invisible.
    auto hide = [self, coins, start] {
        if (stage::Object* c = coins.Get()) {
            c->GetTransform().SetLocalPosition(start);
            c->GetTransform().SetLocalScale(1.f);
        }
        if (ChristmasRewardBox* box = self.Get()) {
            box->_opening = false;
            box->GetObject()->SetActive(false);
        }
    };
    CoinsPanelAnimations* animation = _coinsPanelAnimations.Get();
    // The configured panel comes first; the search is a fallback for a box that has none assigned.
    if (!animation) animation = stage::World::FindObjectOfType<CoinsPanelAnimations>();
    if (animation) {
        // The grant is made before any of the movement, so this only displays it. A gift given
        // earlier passes 0, and the read-out then stays at the current balance instead of counting
        // up coins that were not added.
        animation->StartCoinsAnimation(coins.Get(), given ? GIFT_COINS : 0, hide);
    } else {
        // With no read-out to fly to, the box still has to be reset and hidden.
        hide();
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ChristmasRewardBox, "ChristmasRewardBox")
