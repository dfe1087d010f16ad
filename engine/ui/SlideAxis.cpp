/*
 * Turns a screen point into a fraction of an area's width or height: 50 units into a width of 200
 * reads 0.25, or 0.75 when reversed.
 */
#include "engine/ui/SlideAxis.h"

#include "engine/ui/RectTransform.h"

namespace stage {

bool SlideAxis::PointerAlong(const RectTransform* area, SlideDirection direction, Vec2 screenPoint, float& along) {
    Vec2 local;
    if (!area || !area->ScreenPointToLocal(screenPoint, local)) return false;
    const Rect r = area->GetRect();
    if (IsVertical(direction)) {
        along = r.height > 0 ? (local.y - r.y) / r.height : 0;
    } else {
        along = r.width > 0 ? (local.x - r.x) / r.width : 0;
    }
    if (IsReversed(direction)) along = 1 - along;
    return true;
}

}  // namespace stage
