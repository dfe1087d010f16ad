/*
 * Passes a press on a dial hole to the nearest Phone above it, with the digit and the hole's
 * collider, which Phone tests against the finger stop.
 */
#include "game/minigames/phone/NumberCollect.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "game/minigames/phone/Phone.h"

namespace hog {

void NumberCollect::Describe(stage::Schema<NumberCollect>& s) { s.Field("currNumber", &NumberCollect::currNumber); }

void NumberCollect::OnPointerDown(const stage::Pointer&) {
    // The walk starts at the parent; without a Phone above, the press is dropped.
    for (stage::Object* o = GetObject()->GetParent(); o; o = o->GetParent()) {
        if (auto* phone = o->GetComponent<Phone>()) {
            phone->StartAnimationForNumber(currNumber, GetComponent<stage::Collider2D>());
            return;
        }
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::NumberCollect, "NumberCollect")
