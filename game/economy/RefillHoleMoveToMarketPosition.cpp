/*
 * Keeps its object at the position of one of two market offers and forwards a click to an offer's
 * button. The position follows the player's energy limit and is refreshed on enable and in
 * LateUpdate, while the click goes by which offer is active in the scene.
 */
#include "game/economy/RefillHoleMoveToMarketPosition.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/economy/CurrenciesController.h"

namespace hog {

void RefillHoleMoveToMarketPosition::Describe(stage::Schema<RefillHoleMoveToMarketPosition>& s) {
    s.Field("_moveObjectWithIncrease", &RefillHoleMoveToMarketPosition::_moveObjectWithIncrease);
    s.Field("_moveObjectWithoutIncrease", &RefillHoleMoveToMarketPosition::_moveObjectWithoutIncrease);
    s.Method("OnClick", &RefillHoleMoveToMarketPosition::OnClick);
}

stage::Object* RefillHoleMoveToMarketPosition::Showing() const {
    const CurrenciesController* wallet = CurrenciesController::Instance.Get();
    // A limit above the default selects the offer without the increase. With no wallet the limit
    // counts as not increased.
    const bool increased = wallet && wallet->GetMaxEnergyCount() > CurrenciesController::DEFAULT_MAX_ENERGY;
    return increased ? _moveObjectWithoutIncrease.Get() : _moveObjectWithIncrease.Get();
}

void RefillHoleMoveToMarketPosition::Follow() {
    if (const stage::Object* offer = Showing()) GetTransform().SetPosition(offer->GetTransform().GetPosition());
}

void RefillHoleMoveToMarketPosition::OnClick() {
    stage::Object* offer = _moveObjectWithIncrease && _moveObjectWithIncrease->IsActiveInHierarchy()
                               ? _moveObjectWithIncrease.Get()
                               : _moveObjectWithoutIncrease.Get();
    // The offer's children are searched first, then the offer itself; with no offer or no button
    // the click does nothing.
    stage::Button* button = offer ? offer->GetComponentInChildren<stage::Button>(true) : nullptr;
    if (!button && offer) button = offer->GetComponent<stage::Button>();
    if (button) button->Press();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::RefillHoleMoveToMarketPosition, "RefillHoleMoveToMarketPosition")
