/*
 * Switches the parts of a gift box for two stages in turn, StartFlyIn and then WaitForOpening,
 * keeping no state beyond the listener id held by the caller.
 */
#include "game/economy/GiftBoxSteps.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace hog {

namespace {
void SetShown(const stage::Ref<stage::Object>& object, bool shown) {
    if (stage::Object* o = object.Get()) o->SetActive(shown);
}
}  // namespace

bool GiftBoxSteps::StartFlyIn(const Parts& parts, const std::string& flyInState) {
    SetShown(parts.bgShine, false);
    SetShown(parts.gift, false);
    SetShown(parts.rewardGift, false);
    if (stage::Button* open = parts.openGift.Get()) {
        open->GetObject()->SetActive(false);
        open->SetInteractable(true);
    }
    SetShown(parts.giftIcon, true);
    stage::Animator* animator = parts.box ? parts.box->GetComponent<stage::Animator>() : nullptr;
    // The parts are already switched by now, so a false result means only that no animation will
    // run.
    if (!animator) return false;
    // WaitForOpening disables this animator, so a box used again needs it enabled before playing.
    animator->SetEnabled(true);
    animator->Play(flyInState);
    return true;
}

void GiftBoxSteps::WaitForOpening(const Parts& parts, const std::string& idleState, int& listener,
                                  std::function<void()> onOpen) {
    SetShown(parts.giftIcon, false);
    if (stage::Animator* animator = parts.box ? parts.box->GetComponent<stage::Animator>() : nullptr) {
        animator->SetEnabled(false);
    }
    if (stage::Object* gift = parts.gift.Get()) {
        gift->SetActive(true);
        if (stage::Animator* idle = gift->GetComponent<stage::Animator>()) {
            idle->SetEnabled(true);
            idle->Play(idleState);
        }
    }
    SetShown(parts.bgShine, true);
    if (stage::Button* open = parts.openGift.Get()) {
        open->GetObject()->SetActive(true);
        // Removing the earlier listener first keeps a repeated wait from running two callbacks on
        // one press; the new id returns through the reference.
        open->RemoveListener(listener);
        listener = open->AddOneShotListener(std::move(onOpen));
    }
}

}  // namespace hog
