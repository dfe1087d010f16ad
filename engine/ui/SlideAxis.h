#pragma once
#include "engine/math/Vector.h"

namespace stage {

class RectTransform;

// The way a slider or a scroll bar runs.
enum class SlideDirection { LEFT_TO_RIGHT, RIGHT_TO_LEFT, BOTTOM_TO_TOP, TOP_TO_BOTTOM };

// Reading a pointer along a slide direction, shared by sliders and scroll bars.
class SlideAxis {
public:
    static bool IsVertical(SlideDirection d) { return d == SlideDirection::BOTTOM_TO_TOP || d == SlideDirection::TOP_TO_BOTTOM; }
    static bool IsReversed(SlideDirection d) { return d == SlideDirection::RIGHT_TO_LEFT || d == SlideDirection::TOP_TO_BOTTOM; }
    // Where a screen point lies along the area's rect, 0 at the start edge and 1 at the end edge
    // (beyond them outside, not clamped); false when the area is on no canvas.
    static bool PointerAlong(const RectTransform* area, SlideDirection direction, Vec2 screenPoint, float& along);
};

}  // namespace stage
