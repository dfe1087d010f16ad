/*
 * Shows a way to another location as open or locked and answers presses on it. ShowState copies
 * the target's unlocked flag and switches the objects and the name colour by it; a press then
 * either asks the meta game to load the target or plays the lock animation. The copied flag is a
 * snapshot, so a later unlock shows only after ShowState runs again.
 */
#include "game/meta/LocationArrowStateController.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Schema.h"
#include "engine/core/Object.h"
#include "engine/render/WorldText.h"
#include "game/meta/MetaGameController.h"
#include "game/meta/MetaGameLocation.h"
#include "game/story/DialogSystemController.h"

namespace hog {

void LocationArrowStateController::Describe(stage::Schema<LocationArrowStateController>& s) {
    s.Field("_type", &LocationArrowStateController::_type);
    s.Field("_lockedState", &LocationArrowStateController::_lockedState);
    s.Field("_lockedDoor", &LocationArrowStateController::_lockedDoor);
    s.Field("_unlockedState", &LocationArrowStateController::_unlockedState);
    s.Field("_locationName", &LocationArrowStateController::_locationName);
    s.Field("_unlockedColor", &LocationArrowStateController::_unlockedColor);
    s.Field("_lockedColor", &LocationArrowStateController::_lockedColor);
    s.State("_isUnlocked", &LocationArrowStateController::_isUnlocked);
}

void LocationArrowStateController::Awake() {
    stage::Animator* lockAnimator = _lockedState ? _lockedState->GetComponent<stage::Animator>() : nullptr;
    // Held off until a press on the locked way, so the lock does not animate merely by being
    // shown.
    if (lockAnimator) lockAnimator->SetEnabled(false);
    ShowState();
}

void LocationArrowStateController::ShowState() {
    // Kept for OnPointerDown, which uses the pointer without a check; Awake calls ShowState so
    // that it is set before a press.
    _currLocation = &MetaGameLocation::GetLocationByType(_type);
    _isUnlocked = _currLocation->IsUnlocked();
    if (stage::Object* o = _unlockedState.Get()) o->SetActive(_isUnlocked);
    if (stage::Object* o = _lockedState.Get()) o->SetActive(!_isUnlocked);
    if (stage::Object* o = _lockedDoor.Get()) o->SetActive(!_isUnlocked);
    if (stage::WorldText* name = _locationName.Get()) name->SetColor(_isUnlocked ? _unlockedColor : _lockedColor);
}

void LocationArrowStateController::OnPointerDown(const stage::Pointer&) {
    if (DialogSystemController::isConversationShows) return;
    if (_isUnlocked) {
        if (MetaGameController* meta = MetaGameController::Instance.Get()) {
            // The meta game ignores the index of the location it already shows.
            meta->LoadLocationWithIndex(_currLocation->GetLocationIndex());
        }
        return;
    }
    stage::Animator* lockAnimator = _lockedState ? _lockedState->GetComponent<stage::Animator>() : nullptr;
    if (!lockAnimator) return;
    lockAnimator->SetEnabled(true);
    lockAnimator->Play("lockAnim");
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::LocationArrowStateController, "LocationArrowStateController")
