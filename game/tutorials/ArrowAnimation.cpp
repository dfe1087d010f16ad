/*
 * Enabling the component starts an endless coroutine that interpolates the element's anchored
 * position between two fixed ends.
 */
#include "game/tutorials/ArrowAnimation.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace hog {

void ArrowAnimation::Describe(stage::Schema<ArrowAnimation>&) {}

void ArrowAnimation::OnEnable() {
    if (GetObject()->IsActiveInHierarchy()) StartRoutine(Bob());
}

stage::Routine ArrowAnimation::Bob() {
    stage::RectTransform* rect = GetComponent<stage::RectTransform>();
    if (!rect) co_return;
    // Both ends are fixed when the routine begins: from y = 100 the arrow runs between 100 and 80.
    const stage::Vec2 top = rect->GetAnchoredPosition();
    const stage::Vec2 bottom{top.x, top.y - DISTANCE};
    while (true) {
        for (int leg = 0; leg < 2; ++leg) {
            const stage::Vec2 from = leg == 0 ? top : bottom;
            const stage::Vec2 to = leg == 0 ? bottom : top;
            // The loop stops short of writing the exact end; the next leg writes it at once,
            // because it begins there with elapsed at 0.
            for (float elapsed = 0; elapsed < HALF_PERIOD_SECONDS; elapsed += stage::Time::DeltaTime()) {
                rect->SetAnchoredPosition(stage::Mathf::Lerp(from, to, elapsed / HALF_PERIOD_SECONDS));
                co_await stage::NextFrame();
            }
        }
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ArrowAnimation, "ArrowAnimation")
