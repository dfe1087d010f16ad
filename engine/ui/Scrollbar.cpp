/*
 * Translates between a pointer, a value of 0..1 and the anchors of a handle. The handle starts at
 * value * (1 - size) of its area, and pointer input solves the same formula for the value. A press
 * stores _grabOffset, which the drags after it subtract. Input and code alike change the value
 * through SetValue, which redraws first and then notifies.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace stage {

void Scrollbar::Describe(Schema<Scrollbar>& s) {
    s.Field("value", &Scrollbar::_value);
    s.Field("size", &Scrollbar::_size);
    s.Field("direction", &Scrollbar::_direction);
    s.Field("handleRect", &Scrollbar::_handle);
    s.Field("interactable", &Scrollbar::_interactable);
}

void Scrollbar::SetValue(float value) {
    value = Mathf::Clamp01(value);
    // An unchanged value ends here, so repeated writes, such as a scroll view's refresh, notify
    // nobody.
    if (value == _value) return;
    _value = value;
    UpdateVisuals();
    _listeners.Notify(_value);
}

void Scrollbar::SetSize(float size) {
    _size = Mathf::Clamp01(size);
    UpdateVisuals();
}

void Scrollbar::SetDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* handle) {
    _handle = handle;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = _handle.Get();
    if (!handle) return;
    float lo = _value * (1 - _size);
    float hi = lo + _size;
    // Reversal mirrors the span: value 0.25 with size 0.2 covers 0.2..0.4 forwards and 0.6..0.8
    // reversed.
    if (IsReversed()) {
        lo = 1 - hi;
        hi = lo + _size;
    }
    if (IsVertical()) {
        handle->SetAnchors({0, lo}, {1, hi});
    } else {
        handle->SetAnchors({lo, 0}, {hi, 1});
    }
    // With size delta and position at zero, the anchors alone decide the handle's rect.
    handle->SetSizeDelta({});
    handle->SetAnchoredPosition({});
}

bool Scrollbar::PointerAlong(Vec2 screen, float& along) const {
    const RectTransform* handle = _handle.Get();
    const RectTransform* area = handle ? handle->GetParentRect() : GetObject()->GetComponent<RectTransform>();
    return SlideAxis::PointerAlong(area, _direction, screen, along);
}

// The grab offset is the distance from the handle's centre to the pointer. A press beside the
// handle uses no offset and brings the centre to the pointer as far as the ends allow.
void Scrollbar::OnUiPointerDown(const UiPointerEvent& e) {
    float along = 0;
    if (!_interactable || !CanvasGroup::InteractableAt(GetObject()) || !PointerAlong(e.position, along)) return;
    const float lo = _value * (1 - _size);
    if (along >= lo && along <= lo + _size) {
        // Grabbing the handle keeps it where it was grabbed.
        _grabOffset = along - (lo + _size / 2);
    } else {
        _grabOffset = 0;
        // With size 0.2, a press at 0.7 gives (0.7 - 0.1) / 0.8 = 0.75, which puts the handle at
        // 0.6..0.8. A full-size handle has no travel, so the value is 0 and the division is
        // avoided.
        SetValue(_size < 1 ? (along - _size / 2) / (1 - _size) : 0);
    }
}

void Scrollbar::OnUiBeginDrag(const UiPointerEvent& e) { OnUiDrag(e); }

void Scrollbar::OnUiDrag(const UiPointerEvent& e) {
    float along = 0;
    // Checked on each move, so a bar that stops being interactable ignores the rest of the drag.
    if (!_interactable || !CanvasGroup::InteractableAt(GetObject()) || !PointerAlong(e.position, along)) return;
    const float centre = along - _grabOffset;
    SetValue(_size < 1 ? (centre - _size / 2) / (1 - _size) : 0);
}

RectTransform* Scrollbar::GetHandleRect() const { return _handle.Get(); }

}  // namespace stage

STAGE_REGISTER_ENUM(stage::SlideDirection, "SlideDirection",
                    {{"LEFT_TO_RIGHT", stage::SlideDirection::LEFT_TO_RIGHT},
                     {"RIGHT_TO_LEFT", stage::SlideDirection::RIGHT_TO_LEFT},
                     {"BOTTOM_TO_TOP", stage::SlideDirection::BOTTOM_TO_TOP},
                     {"TOP_TO_BOTTOM", stage::SlideDirection::TOP_TO_BOTTOM}})
STAGE_REGISTER_TYPE(stage::Scrollbar, "Scrollbar")
