#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"
#include "engine/ui/SlideAxis.h"
#include "engine/ui/UiEventHandler.h"
#include "engine/ui/ValueListeners.h"

namespace stage {

class RectTransform;
template <class T>
class Schema;

// A value between a minimum and a maximum that the player sets by pressing or dragging along
// the slider: the handle moves to the pointer (a grabbed handle keeps its grab point) and the
// fill grows from the start edge to the handle. Listeners hear of every change.
class Slider : public Component, public UiEventHandler {
public:
    using Direction = SlideDirection;
    using Listener = ValueListeners::Listener;

    static void Describe(Schema<Slider>& s);

    float GetMinValue() const { return _min; }
    float GetMaxValue() const { return _max; }
    // Keeps the value inside the new range.
    void SetRange(float min, float max);
    bool GetWholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);
    float GetValue() const { return _value; }
    // Clamped to the range (and rounded for whole numbers); listeners hear of a change.
    void SetValue(float value);
    // Sets the value without telling the listeners (restoring a stored setting).
    void SetValueWithoutNotify(float value);
    float GetNormalizedValue() const;
    void SetNormalizedValue(float t);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction);
    RectTransform* GetFillRect() const;
    void SetFillRect(RectTransform* fill);
    RectTransform* GetHandleRect() const;
    void SetHandleRect(RectTransform* handle);
    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    int AddListener(Listener listener) { return _listeners.Add(std::move(listener)); }
    void RemoveListener(int id) { _listeners.Remove(id); }

    // UiEventHandler
    unsigned HandledUiEvents() const override { return POINTER_DOWN | DRAG; }
    void OnUiPointerDown(const UiPointerEvent& e) override;
    void OnUiBeginDrag(const UiPointerEvent& e) override;
    void OnUiDrag(const UiPointerEvent& e) override;

protected:
    // Authored values are brought into range and shown.
    void OnEnable() override { SetValueWithoutNotify(_value); }

private:
    bool IsVertical() const { return SlideAxis::IsVertical(_direction); }
    bool IsReversed() const { return SlideAxis::IsReversed(_direction); }
    float Constrain(float value) const;
    // The area the handle slides in: the handle's parent, else the fill's parent, else this rect.
    const RectTransform* SlideArea() const;
    bool PointerAlong(Vec2 screen, float& along) const;
    bool CanInteract() const;
    void UpdateVisuals();

    float _min = 0;
    float _max = 1;
    bool _wholeNumbers = false;
    float _value = 0;
    Direction _direction = Direction::LEFT_TO_RIGHT;
    Ref<RectTransform> _fill;
    Ref<RectTransform> _handle;
    bool _interactable = true;
    float _grabOffset = 0;
    ValueListeners _listeners;
};

}  // namespace stage
