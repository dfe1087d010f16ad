/*
 * Derives an element's rect from its anchors, pivot and size delta, and writes the matching local
 * position to the object's transform. Rects are not stored: GetRect recomputes them up the chain
 * of parents, so a parent's new size shows at once in its children's rects. Their transforms do
 * not follow until Relayout or Apply runs on them. The setters here store a value and then call
 * Apply, which also records the parent rect it used so that Relayout can tell whether to place
 * again.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/World.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace stage {

void RectTransform::Describe(Schema<RectTransform>& s) {
    s.Field("anchorMin", &RectTransform::_anchorMin);
    s.Field("anchorMax", &RectTransform::_anchorMax);
    s.Field("pivot", &RectTransform::_pivot);
    s.Field("anchoredPosition", &RectTransform::_anchoredPosition);
    s.Field("sizeDelta", &RectTransform::_sizeDelta);
}

RectTransform* RectTransform::Ensure(Object* object) {
    if (!object) return nullptr;
    if (auto* rect = object->GetComponent<RectTransform>()) return rect;
    return object->AddComponent<RectTransform>();
}

void RectTransform::SetAnchorMin(Vec2 anchor) {
    _anchorMin = anchor;
    Apply();
}

void RectTransform::SetAnchorMax(Vec2 anchor) {
    _anchorMax = anchor;
    Apply();
}

// Stores both anchors before the single Apply, so the object is never placed from one new and one
// old anchor.
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    _anchorMin = min;
    _anchorMax = max;
    Apply();
}

void RectTransform::SetPivot(Vec2 pivot) {
    _pivot = pivot;
    Apply();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    _anchoredPosition = position;
    Apply();
}

void RectTransform::SetSizeDelta(Vec2 size) {
    _sizeDelta = size;
    Apply();
}

// Solves ComputeRect for the size delta: with anchors 0 to 1 in a parent 300 wide, a size of 200
// stores a delta of -100. With point anchors the delta is the size itself.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect parent = ParentRect();
    if (axis == Axis::HORIZONTAL) {
        _sizeDelta.x = size - (_anchorMax.x - _anchorMin.x) * parent.width;
    } else {
        _sizeDelta.y = size - (_anchorMax.y - _anchorMin.y) * parent.height;
    }
    Apply();
}

RectTransform* RectTransform::GetParentRect() const {
    const Object* parent = GetObject() ? GetObject()->GetParent() : nullptr;
    // The cached answer holds while both the structure version and the parent object are the same;
    // a null result is cached as well.
    if (_parentAt == World::StructureVersion() && _parentOf == parent) return _parentRect;
    _parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    _parentOf = parent;
    _parentAt = World::StructureVersion();
    return _parentRect;
}

Rect RectTransform::ParentRect() const {
    // A canvas root has no parent rect: its size is its size delta, set by the canvas.
    const RectTransform* parent = GetParentRect();
    if (!parent || IsCanvasRoot()) return {};
    return parent->GetRect();
}

bool RectTransform::IsCanvasRoot() const {
    const Canvas* canvas = GetObject() ? GetObject()->GetComponent<Canvas>() : nullptr;
    // A nested canvas does not count as a root, so it is sized and placed from its parent like
    // other elements.
    return canvas && !canvas->IsNested();
}

Rect RectTransform::ComputeRect(const Rect& parentRect) const {
    const float w = (_anchorMax.x - _anchorMin.x) * parentRect.width + _sizeDelta.x;
    const float h = (_anchorMax.y - _anchorMin.y) * parentRect.height + _sizeDelta.y;
    // The offset puts the pivot at the origin: size 100×40 with pivot (0.5, 0) gives x -50 and y
    // 0.
    return {-_pivot.x * w, -_pivot.y * h, w, h};
}

// Finds the box between the anchors in the parent's space, takes the point at the pivot's fraction
// of it and adds the anchored position. For a parent rect from -400 to 400, anchors 0 to 1 and
// pivot 0.25, x is -200 before the offset.
Vec2 RectTransform::PivotInParent(const Rect& parentRect) const {
    const Vec2 lo{parentRect.x + _anchorMin.x * parentRect.width, parentRect.y + _anchorMin.y * parentRect.height};
    const Vec2 hi{parentRect.x + _anchorMax.x * parentRect.width, parentRect.y + _anchorMax.y * parentRect.height};
    return Vec2{lo.x + (hi.x - lo.x) * _pivot.x, lo.y + (hi.y - lo.y) * _pivot.y} + _anchoredPosition;
}

Rect RectTransform::GetRect() const { return ComputeRect(ParentRect()); }

void RectTransform::Apply() {
    Object* object = GetObject();
    if (!object) return;
    // The canvas places its own root.
    if (IsCanvasRoot() || !GetParentRect()) return;
    const Rect parent = ParentRect();
    const Vec2 p = PivotInParent(parent);
    Transform& t = object->GetTransform();
    // Only x and y come from the layout; the depth set on the transform is kept.
    t.SetLocalPosition({p.x, p.y, t.GetLocalPosition().z});
    _placed = true;
    _placedParentRect = parent;
}

void RectTransform::Relayout() {
    // The own values re-place through their setters at once; what is left to notice here is a
    // parent's rect that moved or changed size.
    if (_placed && GetParentRect() && !IsCanvasRoot()) {
        // Returning here is what lets a position written straight to the transform survive the
        // pass; calling Apply each time would overwrite it.
        if (ParentRect() == _placedParentRect) return;
    }
    Apply();
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    const Rect r = GetRect();
    const Transform& t = GetTransform();
    out[0] = t.TransformPoint({r.x, r.y, 0});
    out[1] = t.TransformPoint({r.x + r.width, r.y, 0});
    out[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = t.TransformPoint({r.x, r.y + r.height, 0});
}

Canvas* RectTransform::GetCanvas() const { return GetObject() ? GetObject()->GetComponentInParent<Canvas>() : nullptr; }

// Goes from screen to world through the canvas, then into the element's own space. On false,
// `local` is left unwritten.
bool RectTransform::ScreenPointToLocal(Vec2 screenPoint, Vec2& local) const {
    const Canvas* canvas = GetCanvas();
    if (!canvas) return false;
    local = GetTransform().InverseTransformPoint(canvas->ScreenToWorld(screenPoint)).XY();
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    Vec2 local;
    // The order matters: the rect test runs only once `local` has been filled.
    return ScreenPointToLocal(screenPoint, local) && GetRect().Contains(local);
}

}  // namespace stage

STAGE_REGISTER_TYPE(stage::RectTransform, "RectTransform")
