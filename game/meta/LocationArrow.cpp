/*
 * Moves its own object in a straight line from one mark to the other and back until the object or
 * a mark is gone. OnEnable starts the endless routine, which reads the marks again at the start of
 * each leg, so a moved mark counts from the next leg on.
 */
#include "game/meta/LocationArrow.h"

#include <algorithm>

#include "engine/assets/Schema.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace hog {

void LocationArrow::Describe(stage::Schema<LocationArrow>& s) {
    s.Field("from", &LocationArrow::from);
    s.Field("to", &LocationArrow::to);
}

// The loop lives on this object: hiding it stops the swing.
void LocationArrow::OnEnable() {
    if (from && to) StartRoutine(Swing());
}

stage::Routine LocationArrow::Swing() {
    const stage::Ref<LocationArrow> self(this);
    while (self && self->from && self->to) {
        for (int leg = 0; leg < 2; ++leg) {
            if (!self || !self->from || !self->to) co_return;
            const stage::Vec3 a = (leg == 0 ? self->from : self->to)->GetTransform().GetPosition();
            const stage::Vec3 b = (leg == 0 ? self->to : self->from)->GetTransform().GetPosition();
            self->GetTransform().SetPosition(a);
            for (float elapsed = 0; elapsed < LEG_SECONDS;) {
                co_await stage::NextFrame();
                if (!self) co_return;
                elapsed += stage::Time::DeltaTime();
                // After 0.25 s of a 0.5 s leg the factor is 0.5, halfway; the cap keeps a long
                // frame from overshooting.
                self->GetTransform().SetPosition(a + (b - a) * std::min(1.0f, elapsed / LEG_SECONDS));
            }
            co_await stage::NextFrame();
            if (!self) co_return;
            self->GetTransform().SetPosition(b);
        }
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::LocationArrow, "LocationArrow")
