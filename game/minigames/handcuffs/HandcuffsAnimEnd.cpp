/*
 * Passes the end of the handcuffs' animation on to the nearest BoltsCounter above this object, by
 * a method registered under its name.
 */
#include "game/minigames/handcuffs/HandcuffsAnimEnd.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "game/minigames/handcuffs/BoltsCounter.h"

namespace hog {

void HandcuffsAnimEnd::Describe(stage::Schema<HandcuffsAnimEnd>& s) {
    s.Method("OnHandcuffsAnimEnd", &HandcuffsAnimEnd::OnHandcuffsAnimEnd);
}

void HandcuffsAnimEnd::OnHandcuffsAnimEnd() {
    for (stage::Object* o = GetObject()->GetParent(); o; o = o->GetParent()) {
        if (auto* counter = o->GetComponent<BoltsCounter>()) {
            counter->HandcuffsAnimationEnded();
            // Stop at the nearest counter, so the end is reported once.
            return;
        }
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::HandcuffsAnimEnd, "HandcuffsAnimEnd")
