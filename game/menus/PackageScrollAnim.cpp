/*
 * Compares a card's x position with the middle of the screen each frame and nudges its scale by a
 * small timed step.
 */
#include "game/menus/PackageScrollAnim.h"

#include <algorithm>

#include "engine/assets/Schema.h"
#include "engine/backend/Screen.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace hog {

void PackageScrollAnim::Describe(stage::Schema<PackageScrollAnim>& s) {
    s.State("centerPointX", &PackageScrollAnim::centerPointX);
    s.State("screenWidth", &PackageScrollAnim::screenWidth);
    s.State("currPosition", &PackageScrollAnim::currPosition);
}

void PackageScrollAnim::Update() {
    screenWidth = float(stage::Screen::Width());
    centerPointX = screenWidth / 2;
    stage::Transform& transform = GetObject()->GetTransform();
    currPosition = transform.GetPosition().x;
    stage::Vec3 scale = transform.GetLocalScale();
    // A card that steps past either end of this range is left alone until something else rescales
    // it.
    if (scale.x <= 0.95f || scale.x >= 1) return;
    // The rate is 0.1 per second: a 0.02 s frame changes the scale by 0.002, and a long stall by
    // at most 0.1.
    const float step = 0.1f * std::min(stage::Time::DeltaTime(), 1.f);
    const float change = currPosition <= centerPointX ? step : -step;
    transform.SetLocalScale({scale.x + change, scale.y + change, 0});
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::PackageScrollAnim, "PackageScrollAnim")
