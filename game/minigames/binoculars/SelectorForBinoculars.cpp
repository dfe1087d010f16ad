/*
 * Passes taps on one eyepiece's selector up to the controller, which decides the new position and
 * calls back MoveTo to show it.
 */
#include "game/minigames/binoculars/SelectorForBinoculars.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "game/minigames/binoculars/BinocularsController.h"

namespace hog {

void SelectorForBinoculars::Describe(stage::Schema<SelectorForBinoculars>& s) {
    s.Field("_points", &SelectorForBinoculars::_points);
    s.Field("_position", &SelectorForBinoculars::_position);
}

// The search begins at the parent and takes the nearest controller above; a controller on the
// selector's own object is not found. Null when there is none, and the tap is then ignored.
BinocularsController* SelectorForBinoculars::Controller() const {
    for (stage::Object* o = GetObject()->GetParent(); o; o = o->GetParent()) {
        if (auto* binoculars = o->GetComponent<BinocularsController>()) return binoculars;
    }
    return nullptr;
}

void SelectorForBinoculars::MoveTo(int position) {
    // The number is kept even when no point matches it; the selector then just stays where it is.
    _position = position;
    if (position < 1 || position > PointCount()) return;
    const stage::Object* point = _points[size_t(position - 1)].Get();
    if (!point) return;
    stage::Vec3 at = point->GetTransform().GetPosition();
    // Only x and y come from the point, so the selector keeps its own depth.
    at.z = GetTransform().GetPosition().z;
    GetTransform().SetPosition(at);
}

void SelectorForBinoculars::OnPointerDown(const stage::Pointer&) {
    BinocularsController* binoculars = Controller();
    if (!binoculars || !binoculars->AcceptsInput()) return;
    binoculars->SelectorPressed(this);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::SelectorForBinoculars, "SelectorForBinoculars")
