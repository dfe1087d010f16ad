/*
 * Runs a gift box from showing to hiding. Enabling the object takes a bundle from the subclass and
 * starts the fly-in; its end arms the open button; the press starts Opening, a routine spread over
 * frames that grants the rewards, raises each kind in turn, runs OnComplete and hides the object.
 * _opening and _currRewardBundle gate the steps, so a repeated press or a call without a bundle is
 * ignored. Subclasses supply the bundle and its identity and may replace the hooks, which run
 * inside this sequence.
 */
#include "game/economy/RewardBox.h"

#include "engine/anim/Animator.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrenciesController.h"
#include "game/economy/GiftBoxRewardPanel.h"
#include "game/economy/GiftBoxSteps.h"
#include "game/economy/RewardGrants.h"
#include "game/sound/SFXForPackagesScreen.h"

namespace hog {

namespace {
constexpr RewardItemType KINDS[] = {RewardItemType::COIN, RewardItemType::LUPE_HINT, RewardItemType::TIME_HINT,
                                    RewardItemType::ENERGY};
}

void RewardBox::Describe(stage::Schema<RewardBox>& s) {
    s.Field("_giftIcon", &RewardBox::_giftIcon);
    s.Field("_openGift", &RewardBox::_openGift);
    s.Field("_gift", &RewardBox::_gift);
    s.Field("_bgShine", &RewardBox::_bgShine);
    s.Field("_rewardGift", &RewardBox::_rewardGift);
    s.Field("_rewardCoins", &RewardBox::_rewardCoins);
    s.Field("_rewardMagnifier", &RewardBox::_rewardMagnifier);
    s.Field("_rewardTime", &RewardBox::_rewardTime);
    s.Field("_rewardEnergy", &RewardBox::_rewardEnergy);
    s.Field("_rewardCoinsText", &RewardBox::_rewardCoinsText);
    s.Field("_rewardMagnifierText", &RewardBox::_rewardMagnifierText);
    s.Field("_rewardTimeText", &RewardBox::_rewardTimeText);
    s.Field("_rewardEnergyText", &RewardBox::_rewardEnergyText);
    s.Field("_coinsTrail", &RewardBox::_coinsTrail);
    s.Field("_giftBoxRewardPanel", &RewardBox::_giftBoxRewardPanel);
    s.Field("_idleAnimName", &RewardBox::_idleAnimName);
    s.Field("_getGiftAnimName", &RewardBox::_getGiftAnimName);
    s.State("_opening", &RewardBox::_opening);
    s.Method("OnGiftAppearingAnimationEnd", &RewardBox::OnGiftAppearingAnimationEnd);
    s.Method("OpenGift", &RewardBox::OpenGift);
}

void RewardBox::SetShown(const stage::Ref<stage::Object>& object, bool shown) {
    if (stage::Object* o = object.Get()) o->SetActive(shown);
}

// Null for a kind with no object assigned or a value outside the four; callers test for it.
stage::Object* RewardBox::ItemOf(RewardItemType type) const {
    switch (type) {
        case RewardItemType::COIN: return _rewardCoins.Get();
        case RewardItemType::LUPE_HINT: return _rewardMagnifier.Get();
        case RewardItemType::TIME_HINT: return _rewardTime.Get();
        case RewardItemType::ENERGY: return _rewardEnergy.Get();
    }
    return nullptr;
}

stage::Text* RewardBox::TextOf(RewardItemType type) const {
    switch (type) {
        case RewardItemType::COIN: return _rewardCoinsText.Get();
        case RewardItemType::LUPE_HINT: return _rewardMagnifierText.Get();
        case RewardItemType::TIME_HINT: return _rewardTimeText.Get();
        case RewardItemType::ENERGY: return _rewardEnergyText.Get();
    }
    return nullptr;
}

void RewardBox::OnEnable() {
    // Cleared here because the object may have been disabled in the middle of an opening, and a
    // flag left set would block the next press.
    _opening = false;
    if (stage::Object* coins = _rewardCoins.Get()) _startPos = coins->GetTransform().GetLocalPosition();
    for (size_t i = 0; i < 4; ++i) {
        // Home positions are read before the items rise; Opening puts each item back to its own.
        if (stage::Object* item = ItemOf(KINDS[i])) _itemStarts[i] = item->GetTransform().GetLocalPosition();
    }
    _currRewardBundle = InitRewardBundle();
    if (!_currRewardBundle) {
        NothingToGive();
        return;
    }
    if (!GiftBoxSteps::StartFlyIn(Parts(), _getGiftAnimName)) {
        // Without its fly-in the box is ready at once.
        OnGiftAppearingAnimationEnd();
    }
    PlayIntroSound();
}

void RewardBox::PlayIntroSound() {
    if (auto* sounds = stage::World::FindObjectOfType<SFXForPackagesScreen>()) sounds->PlayRewardIntroSound();
}

void RewardBox::NothingToGive() { HideBox(); }

void RewardBox::HideBox() { GetObject()->SetActive(false); }

void RewardBox::OnGiftAppearingAnimationEnd() {
    if (_opening || !_currRewardBundle) return;
    // The hook runs before the button is armed, so a subclass acts before the player can open the
    // box.
    GiftAppearAnimationEnded();
    // The listener may fire after the box is destroyed, hence the Ref.
    const stage::Ref<RewardBox> self(this);
    GiftBoxSteps::WaitForOpening(Parts(), _idleAnimName, _openListener, [self] {
        if (RewardBox* box = self.Get()) box->OpenGift();
    });
}

GiftBoxSteps::Parts RewardBox::Parts() { return {GetObject(), _giftIcon, _openGift, _gift, _bgShine, _rewardGift}; }

void RewardBox::OpenGift() {
    // The first press disables the button; a second one (or a bound handler as well) is ignored.
    if (_opening || !_currRewardBundle) return;
    _opening = true;
    if (stage::Button* open = _openGift.Get()) open->SetInteractable(false);
    StartRoutine(Opening());
}

stage::Routine RewardBox::Opening() {
    co_await stage::NextFrame();
    SetShown(_bgShine, false);
    SetShown(_gift, false);
    SetShown(_rewardGift, true);
    // All four are hidden first, so kinds missing from the bundle stay hidden and the others
    // appear one by one.
    for (RewardItemType kind : KINDS) {
        if (stage::Object* item = ItemOf(kind)) item->SetActive(false);
    }
    const std::vector<RewardItem> rewards = _currRewardBundle->GetRewards();
    // Granting comes before the animation: if the routine is cut short during the rises, the grant
    // has already been requested.
    RewardGrants::GrantOnce(RewardId(), rewards);

    for (const auto& [type, amount] : rewards) {
        if (stage::Text* text = TextOf(type)) text->SetText("+" + stage::NumberFormat::ToDecimal(amount));
        const size_t index = size_t(type);
        const stage::Ref<stage::Object> item(ItemOf(type));
        // _itemStarts was filled by position in KINDS but is read by enum value, so the two orders
        // must match. A value of 4 or more rises from the zero vector.
        const stage::Vec3 start = index < 4 ? _itemStarts[index] : stage::Vec3{};
        if (stage::Object* i = item.Get()) i->SetActive(true);
        // Height grows in proportion to elapsed time: after 0.5 of the 1 second the item stands 75
        // above its start. The Ref is asked again on each frame since the object can vanish in
        // between; the wait still runs its full time.
        for (float elapsed = 0; elapsed < ITEM_RISE_SECONDS; elapsed += stage::Time::DeltaTime()) {
            if (stage::Object* i = item.Get()) {
                i->GetTransform().SetLocalPosition({start.x, start.y + ITEM_RISE * elapsed / ITEM_RISE_SECONDS, start.z});
            }
            co_await stage::NextFrame();
        }
        if (stage::Object* i = item.Get()) {
            // Back to its start, so the next OnEnable records the same home position.
            i->GetTransform().SetLocalPosition(start);
            i->SetActive(false);
        }
        if (GiftBoxRewardPanel* panel = _giftBoxRewardPanel.Get()) panel->ActivateRewardTab(type, amount);
    }

    co_await stage::Wait(TRAIL_DELAY_SECONDS);
    SetShown(_coinsTrail, true);
    if (OnComplete) {
        // The action may show another box or change scenes: it runs from a copy.
        const std::function<void()> action = OnComplete;
        action();
    }
    for (RewardItemType kind : KINDS) {
        if (stage::Object* item = ItemOf(kind)) item->GetTransform().SetLocalScale(1.f);
    }
    co_await stage::Wait(HIDE_DELAY_SECONDS);
    // The wallet's panel is refreshed here at the end, after the rises have been shown, although
    // the grant came earlier.
    if (CurrenciesController* wallet = CurrenciesController::Instance.Get()) wallet->UpdatePanelInfo();
    _opening = false;
    HideBox();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::RewardBox, "RewardBox")
