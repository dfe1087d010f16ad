/*
 * Places the active children of a group one after another along a main axis, which is x for a row
 * and y for a column. Arrange works in a fixed order: collect the children, optionally resize the
 * group, read its rect, work out the child sizes, then write anchors, size and position to each
 * child. It reads the group's own rect, so whatever sizes the group has to run before it. Row and
 * column share the code through main/cross values that are turned back into x and y at the end.
 */
#include "engine/ui/LayoutGroup.h"

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace stage {

// The direction is not registered: the constructor fixes it, so it comes from the concrete type
// and not from stored data.
void LayoutGroup::Describe(Schema<LayoutGroup>& s) {
    s.Field("paddingLeft", &LayoutGroup::_paddingLeft);
    s.Field("paddingRight", &LayoutGroup::_paddingRight);
    s.Field("paddingTop", &LayoutGroup::_paddingTop);
    s.Field("paddingBottom", &LayoutGroup::_paddingBottom);
    s.Field("spacing", &LayoutGroup::_spacing);
    s.Field("childAlignment", &LayoutGroup::_alignment);
    s.Field("childControlWidth", &LayoutGroup::_controlWidth);
    s.Field("childControlHeight", &LayoutGroup::_controlHeight);
    s.Field("resizeToContent", &LayoutGroup::_resizeToContent);
}

void LayoutGroup::SetPadding(RectOffset padding) {
    _paddingLeft = padding.left;
    _paddingRight = padding.right;
    _paddingTop = padding.top;
    _paddingBottom = padding.bottom;
}

void LayoutGroup::Arrange() {
    const RectOffset padding = GetPadding();
    RectTransform* own = RectTransform::Ensure(GetObject());
    std::vector<RectTransform*> children;
    for (size_t i = 0; i < GetObject()->GetChildCount(); ++i) {
        Object* child = GetObject()->GetChild(i);
        // Inactive children take neither room nor a gap. Ensure adds a rect transform to a child
        // that lacks one, so the list holds no nulls.
        if (child->IsActiveSelf()) children.push_back(RectTransform::Ensure(child));
    }
    const float count = float(children.size());
    // Without the empty case, zero children would count as minus one gap.
    const float gaps = children.empty() ? 0 : _spacing * (count - 1);
    const float padMain = _horizontal ? float(padding.left + padding.right) : float(padding.top + padding.bottom);
    const bool controlMain = _horizontal ? _controlWidth : _controlHeight;
    const bool controlCross = _horizontal ? _controlHeight : _controlWidth;

    // Sizes along the line (main) and across it (cross) before placing anything.
    auto mainOf = [&](const RectTransform* r) { return _horizontal ? r->GetWidth() : r->GetHeight(); };
    auto crossOf = [&](const RectTransform* r) { return _horizontal ? r->GetHeight() : r->GetWidth(); };
    // Skipped when the group controls the main size, since the children's sizes are then derived
    // from the group's and cannot also define it. With padding 10 + 10, spacing 5 and three
    // children 100 wide, the total is 20 + 10 + 300 = 330.
    if (_resizeToContent && !controlMain) {
        float total = padMain + gaps;
        for (const RectTransform* r : children) total += mainOf(r);
        own->SetSizeWithCurrentAnchors(_horizontal ? RectTransform::Axis::HORIZONTAL : RectTransform::Axis::VERTICAL,
                                       total);
    }
    // Read only after the resize above, so that the inner size already reflects it.
    const Rect rect = own->GetRect();
    const float innerW = rect.width - float(padding.left + padding.right);
    const float innerH = rect.height - float(padding.top + padding.bottom);
    const float innerMain = _horizontal ? innerW : innerH;
    const float innerCross = _horizontal ? innerH : innerW;

    std::vector<Vec2> sizes;  // (main, cross)
    float used = gaps;
    for (const RectTransform* r : children) {
        // An equal share of what the gaps leave: an inner length of 310 with two gaps of 5 gives
        // three children 100 each.
        const float main = controlMain ? (count > 0 ? (innerMain - gaps) / count : 0) : mainOf(r);
        const float cross = controlCross ? innerCross : crossOf(r);
        sizes.push_back({main, cross});
        used += main;
    }

    // Relies on the enumerators' order, three per row: MIDDLE_RIGHT is 5, so column 2 and row 1,
    // which become the fractions 1 and 0.5 below.
    const int column = int(_alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = int(_alignment) / 3;      // 0 upper, 1 middle, 2 lower
    const float mainAlign = _horizontal ? float(column) / 2 : float(row) / 2;
    const float crossAlign = _horizontal ? float(row) / 2 : float(column) / 2;
    // The leftover length is split by the alignment fraction. It is negative when the children
    // overflow: 100 inside and 140 used, centred, starts 20 before the padding edge.
    float along = (_horizontal ? float(padding.left) : float(padding.top)) + (innerMain - used) * mainAlign;
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* r = children[i];
        const float main = sizes[i].x, cross = sizes[i].y;
        const float across = (_horizontal ? float(padding.top) : float(padding.left)) + (innerCross - cross) * crossAlign;
        // Distances from the group's left and top edges.
        const float left = _horizontal ? along : across;
        const float top = _horizontal ? across : along;
        const float w = _horizontal ? main : cross;
        const float h = _horizontal ? cross : main;
        const Vec2 pivot = r->GetPivot();
        // Both anchors on one point make the size delta the full size, so the child no longer
        // stretches with the group.
        r->SetAnchors({0, 1}, {0, 1});
        r->SetSizeDelta({w, h});
        // The position is that of the pivot, and y is negated because `top` counts downwards while
        // the rect's y grows upwards. Left 10, top 20, size 100×40 and a centred pivot give (60,
        // -40).
        r->SetAnchoredPosition({left + pivot.x * w, -(top + (1 - pivot.y) * h)});
        along += main + _spacing;
    }
}

}  // namespace stage

STAGE_REGISTER_ENUM(stage::LayoutGroup::Alignment, "LayoutAlignment",
                    {{"UPPER_LEFT", stage::LayoutGroup::Alignment::UPPER_LEFT},
                     {"UPPER_CENTER", stage::LayoutGroup::Alignment::UPPER_CENTER},
                     {"UPPER_RIGHT", stage::LayoutGroup::Alignment::UPPER_RIGHT},
                     {"MIDDLE_LEFT", stage::LayoutGroup::Alignment::MIDDLE_LEFT},
                     {"MIDDLE_CENTER", stage::LayoutGroup::Alignment::MIDDLE_CENTER},
                     {"MIDDLE_RIGHT", stage::LayoutGroup::Alignment::MIDDLE_RIGHT},
                     {"LOWER_LEFT", stage::LayoutGroup::Alignment::LOWER_LEFT},
                     {"LOWER_CENTER", stage::LayoutGroup::Alignment::LOWER_CENTER},
                     {"LOWER_RIGHT", stage::LayoutGroup::Alignment::LOWER_RIGHT}})
STAGE_REGISTER_TYPE(stage::LayoutGroup, "LayoutGroup")
