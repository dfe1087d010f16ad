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

// A bar with a handle that shows where a scroll view is: the value (0..1) places the handle in
// its sliding area (the handle's parent), the size (0..1) is the handle's share of it. Dragging
// the handle changes the value and tells the listeners.
class Scrollbar : public Component, public UiEventHandler {
public:
    using Direction = SlideDirection;
    using Listener = ValueListeners::Listener;

    static void Describe(Schema<Scrollbar>& s);

    float GetValue() const { return _value; }
    // Clamped to 0..1; listeners hear of a change.
    void SetValue(float value);
    float GetSize() const { return _size; }
    void SetSize(float size);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction);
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
    void OnEnable() override { UpdateVisuals(); }

private:
    bool IsVertical() const { return SlideAxis::IsVertical(_direction); }
    bool IsReversed() const { return SlideAxis::IsReversed(_direction); }
    // Where the pointer is along the sliding area, 0..1 in the bar's direction; false off canvas.
    bool PointerAlong(Vec2 screen, float& along) const;
    void UpdateVisuals();

    float _value = 0;
    float _size = 0.2f;
    Direction _direction = Direction::LEFT_TO_RIGHT;
    Ref<RectTransform> _handle;
    bool _interactable = true;
    float _grabOffset = 0;
    ValueListeners _listeners;
};

}  // namespace stage
