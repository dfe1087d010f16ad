/*
 * Tests and measures the mask's rect in two spaces: ContainsWorld brings a point into the rect's
 * own space, while ScreenRect takes the rect's corners out to the screen. Without a rect transform
 * the mask contains no point and its screen box is empty.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGraphic.h"

namespace stage {

void RectMask::Describe(Schema<RectMask>&) {}

bool RectMask::ContainsWorld(Vec3 world) const {
    const RectTransform* rect = GetObject()->GetComponent<RectTransform>();
    return rect && rect->GetRect().Contains(GetTransform().InverseTransformPoint(world).XY());
}

Rect RectMask::ScreenRect(const UiDrawContext& context) const {
    const RectTransform* rect = GetObject()->GetComponent<RectTransform>();
    if (!rect) return {};
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    // Starts inside out, so the first corner replaces both bounds; taking the minimum and maximum
    // over all four then works whichever corner lands lowest on screen.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec3& corner : corners) {
        const Vec2 s = context.ToScreen(corner);
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return Rect::MinMax(lo, hi);
}

}  // namespace stage

STAGE_REGISTER_TYPE(stage::RectMask, "RectMask")
