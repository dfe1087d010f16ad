#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiEventHandler.h"

namespace stage {

class RectTransform;
class Scrollbar;
template <class T>
class Schema;

// A scroll view: the player drags its content inside the viewport (the viewport's own mask does
// the clipping), horizontally, vertically or both. Content never leaves the viewport's edges:
// content larger than the viewport always covers it, smaller content sits where its pivot puts
// it. After a release the content glides on and slows down (inertia) unless that is off. A
// press on the view stops a glide. Disabling the component stops scrolling by the player; game
// code can still move the content through its anchored position.
class ScrollRect : public Component, public UiEventHandler {
public:
    static void Describe(Schema<ScrollRect>& s);

    RectTransform* GetContent() const;
    void SetContent(RectTransform* content);
    // The rect the content is seen through; this object's rect when none is set.
    RectTransform* GetViewport() const;
    void SetViewport(RectTransform* viewport);
    bool GetHorizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool GetVertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    bool GetInertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    // The share of speed kept after one second of gliding (0..1).
    float GetDecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate);
    Scrollbar* GetHorizontalScrollbar() const;
    Scrollbar* GetVerticalScrollbar() const;
    // The bar follows the view and scrolls it when dragged.
    void SetHorizontalScrollbar(Scrollbar* bar);
    void SetVerticalScrollbar(Scrollbar* bar);

    // The content's anchored position (the snap of a list reads and writes it).
    Vec2 GetContentAnchoredPosition() const;
    // Sets it, kept inside the viewport's edges.
    void SetContentAnchoredPosition(Vec2 position);
    // 0..1 along each axis: 0 = left or bottom edge in view, 1 = right or top edge.
    Vec2 GetNormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    Vec2 GetVelocity() const { return _velocity; }
    // Ends a glide at once.
    void StopMovement() { _velocity = {}; }
    bool IsDragging() const { return _dragging; }

    // UiEventHandler
    unsigned HandledUiEvents() const override { return POINTER_DOWN | DRAG; }
    void OnUiPointerDown(const UiPointerEvent& e) override;
    void OnUiBeginDrag(const UiPointerEvent& e) override;
    void OnUiDrag(const UiPointerEvent& e) override;
    void OnUiEndDrag(const UiPointerEvent& e) override;

protected:
    void OnEnable() override { ConnectBars(); }
    void OnDisable() override;
    void LateUpdate() override;

private:
    // The content's box and the viewport's rect, both in the viewport's space.
    bool Boxes(Vec2& contentMin, Vec2& contentMax, Vec2& viewMin, Vec2& viewMax) const;
    // How far the content must move to stay inside the viewport's edges if put at `position`.
    Vec2 ClampOffset(Vec2 position) const;
    void UpdateScrollbars();
    // The view listens to its bars while it is enabled.
    void ConnectBars();
    void DisconnectBars();

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    Ref<Scrollbar> _horizontalBar;
    Ref<Scrollbar> _verticalBar;
    bool _horizontal = true;
    bool _vertical = true;
    bool _inertia = true;
    float _decelerationRate = 0.135f;

    bool _dragging = false;
    Vec2 _pointerStart;
    Vec2 _contentStart;
    Vec2 _velocity;
    Vec2 _previousPosition;
    bool _hasPrevious = false;
    bool _updatingBars = false;
    Ref<Scrollbar> _connectedHorizontal;
    Ref<Scrollbar> _connectedVertical;
    int _horizontalListener = 0;
    int _verticalListener = 0;
};

}  // namespace stage
