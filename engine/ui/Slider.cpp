/*
 * Keeps a number within a range and shows it through the anchors of a fill and a handle. Pointer
 * input becomes a fraction of the slide area, then a value through SetNormalizedValue and
 * SetValue. Constrain limits and rounds each value on its way into _value from these setters, and
 * listeners are told after the visuals are up to date. A press decides _grabOffset, which the
 * following drags rely on.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace stage {

void Slider::Describe(Schema<Slider>& s) {
    s.Field("minValue", &Slider::_min);
    s.Field("maxValue", &Slider::_max);
    s.Field("wholeNumbers", &Slider::_wholeNumbers);
    s.Field("value", &Slider::_value);
    s.Field("direction", &Slider::_direction);
    s.Field("fillRect", &Slider::_fill);
    s.Field("handleRect", &Slider::_handle);
    s.Field("interactable", &Slider::_interactable);
}

void Slider::SetRange(float min, float max) {
    if (max < min) std::swap(min, max);
    _min = min;
    _max = max;
    SetValue(_value);
    // SetValue returns early when the value still fits, yet its place has changed: 5 sits at 0.5
    // in 0..10 but at 0.25 in 0..20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    // Switching to whole numbers rounds the current value at once, and listeners hear of it if it
    // changes.
    SetValue(_value);
}

float Slider::Constrain(float value) const {
    value = Mathf::Clamp(value, _min, _max);
    return _wholeNumbers ? std::round(value) : value;
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Constrain(value);
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    // Constrained before the comparison, so pushing further against an end of the range does not
    // notify again.
    value = Constrain(value);
    if (value == _value) return;
    SetValueWithoutNotify(value);
    _listeners.Notify(_value);
}

// An empty range reads 0, which avoids dividing by zero.
float Slider::GetNormalizedValue() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0f; }

// Whole numbers make the handle snap: in 0..4, a fraction of 0.6 gives 2.4, is stored as 2 and
// shows at 0.5.
void Slider::SetNormalizedValue(float t) { SetValue(Mathf::LerpUnclamped(_min, _max, Mathf::Clamp01(t))); }

void Slider::SetDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill) {
    _fill = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    _handle = handle;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = GetNormalizedValue();
    const bool vertical = IsVertical();
    if (RectTransform* fill = _fill.Get()) {
        // At t = 0.3 the fill spans 0..0.3, or 0.7..1 when reversed, so it grows from the start
        // edge either way.
        const Vec2 lo = IsReversed() ? (vertical ? Vec2{0, 1 - t} : Vec2{1 - t, 0}) : Vec2{0, 0};
        const Vec2 hi = IsReversed() ? Vec2{1, 1} : (vertical ? Vec2{1, t} : Vec2{t, 1});
        fill->SetAnchors(lo, hi);
        fill->SetSizeDelta({});
        fill->SetAnchoredPosition({});
    }
    if (RectTransform* handle = _handle.Get()) {
        const float at = IsReversed() ? 1 - t : t;
        const Vec2 anchor = vertical ? Vec2{0, at} : Vec2{at, 0};
        const Vec2 anchorMax = vertical ? Vec2{1, at} : Vec2{at, 1};
        // Both anchors meet at one point along the slide, so the handle's length there comes from
        // its own size delta, which is left untouched.
        handle->SetAnchors(anchor, anchorMax);
        handle->SetAnchoredPosition({});
    }
}

const RectTransform* Slider::SlideArea() const {
    if (const RectTransform* handle = _handle.Get(); handle && handle->GetParentRect()) return handle->GetParentRect();
    if (const RectTransform* fill = _fill.Get(); fill && fill->GetParentRect()) return fill->GetParentRect();
    return GetObject()->GetComponent<RectTransform>();
}

bool Slider::PointerAlong(Vec2 screen, float& along) const {
    return SlideAxis::PointerAlong(SlideArea(), _direction, screen, along);
}

bool Slider::CanInteract() const { return _interactable && CanvasGroup::InteractableAt(GetObject()); }

void Slider::OnUiPointerDown(const UiPointerEvent& e) {
    float along = 0;
    if (!CanInteract() || !PointerAlong(e.position, along)) return;
    // Cleared first, so a press beside the handle does not inherit the offset of an earlier grab.
    _grabOffset = 0;
    if (const RectTransform* handle = _handle.Get(); handle && handle->ContainsScreenPoint(e.position)) {
        // Grabbing the handle keeps the grab point under the pointer.
        _grabOffset = along - GetNormalizedValue();
        return;
    }
    SetNormalizedValue(along);
}

void Slider::OnUiBeginDrag(const UiPointerEvent& e) { OnUiDrag(e); }

void Slider::OnUiDrag(const UiPointerEvent& e) {
    float along = 0;
    if (!CanInteract() || !PointerAlong(e.position, along)) return;
    // A handle at 0.5 grabbed at 0.53 has an offset of 0.03; dragging to 0.63 then gives 0.6
    // without a jump.
    SetNormalizedValue(along - _grabOffset);
}

RectTransform* Slider::GetFillRect() const { return _fill.Get(); }

RectTransform* Slider::GetHandleRect() const { return _handle.Get(); }

}  // namespace stage

STAGE_REGISTER_TYPE(stage::Slider, "Slider")
