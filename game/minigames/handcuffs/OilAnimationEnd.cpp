/*
 * Reports the oil's number to the nearest BoltsCounter above, then hides its own object.
 */
#include "game/minigames/handcuffs/OilAnimationEnd.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "game/minigames/handcuffs/BoltsCounter.h"

namespace hog {

void OilAnimationEnd::Describe(stage::Schema<OilAnimationEnd>& s) {
    s.Field("_oil", &OilAnimationEnd::_oil);
    s.Method("OnOilAnimationEnd", &OilAnimationEnd::OnOilAnimationEnd);
}

void OilAnimationEnd::OnOilAnimationEnd() {
    for (stage::Object* o = GetObject()->GetParent(); o; o = o->GetParent()) {
        if (auto* counter = o->GetComponent<BoltsCounter>()) {
            counter->OilSoaked(_oil);
            break;
        }
    }
    // Hiding comes after the report and does not depend on it: the drip goes away even when no
    // counter was found.
    GetObject()->SetActive(false);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::OilAnimationEnd, "OilAnimationEnd")
