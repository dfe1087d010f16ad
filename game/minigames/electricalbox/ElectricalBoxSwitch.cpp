/*
 * Draws a switch and passes presses up to its box, without keeping the live state. _isOn is only
 * the starting position; afterwards the controller's board decides and calls ShowState.
 */
#include "game/minigames/electricalbox/ElectricalBoxSwitch.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/minigames/electricalbox/ElectricalBoxController.h"

namespace hog {

void ElectricalBoxSwitch::Describe(stage::Schema<ElectricalBoxSwitch>& s) {
    s.Field("_groupedSwitches", &ElectricalBoxSwitch::_groupedSwitches);
    s.Field("_isOn", &ElectricalBoxSwitch::_isOn);
    s.Field("_onSprite", &ElectricalBoxSwitch::_onSprite);
    s.Field("_offSprite", &ElectricalBoxSwitch::_offSprite);
}

ElectricalBoxController* ElectricalBoxSwitch::Controller() const {
    // The search starts at the parent, so a controller on the switch's own object is not found.
    for (stage::Object* o = GetObject()->GetParent(); o; o = o->GetParent()) {
        if (auto* box = o->GetComponent<ElectricalBoxController>()) return box;
    }
    return nullptr;
}

void ElectricalBoxSwitch::ShowState(bool on) {
    if (auto* picture = GetComponent<stage::SpriteRenderer>()) picture->SetSprite(on ? _onSprite.Get() : _offSprite.Get());
}

void ElectricalBoxSwitch::DisableSwitch() {
    // Only the collider goes off; the lever keeps its last picture.
    if (auto* collider = GetComponent<stage::Collider2D>()) collider->SetEnabled(false);
}

void ElectricalBoxSwitch::OnPointerDown(const stage::Pointer&) {
    ElectricalBoxController* box = Controller();
    // A switch with no box above it ignores the press, as does one whose box is not accepting
    // input.
    if (!box || !box->AcceptsInput()) return;
    box->SwitchPressed(this);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ElectricalBoxSwitch, "ElectricalBoxSwitch")
