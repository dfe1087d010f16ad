/*
 * Moves a content rect inside a viewport and keeps two optional scrollbars in step with it. Drags,
 * glides, bar listeners and normalized positions all end in SetContentAnchoredPosition, which
 * corrects the target through ClampOffset, writes it and refreshes the bars. The geometry comes
 * from Boxes, which measures content and viewport in the viewport's space. While a drag lasts,
 * LateUpdate measures the content's speed; after the release it spends that speed as a glide. Bar
 * listeners live from OnEnable to OnDisable, and _updatingBars keeps the view from answering its
 * own writes to the bars.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace stage {

namespace {

// Speeds below this (canvas units per second) end a glide.
constexpr float STOP_SPEED = 1;

}  // namespace

RectTransform* ScrollRect::GetViewport() const {
    if (RectTransform* viewport = _viewport.Get()) return viewport;
    return GetObject()->GetComponent<RectTransform>();
}

// The rate is a base raised to the frame time in LateUpdate, so a value above 1 would make a glide
// speed up.
void ScrollRect::SetDecelerationRate(float rate) { _decelerationRate = Mathf::Clamp01(rate); }

void ScrollRect::Describe(Schema<ScrollRect>& s) {
    s.Field("content", &ScrollRect::_content);
    s.Field("viewport", &ScrollRect::_viewport);
    s.Field("horizontal", &ScrollRect::_horizontal);
    s.Field("vertical", &ScrollRect::_vertical);
    s.Field("inertia", &ScrollRect::_inertia);
    s.Field("decelerationRate", &ScrollRect::_decelerationRate);
    s.Field("horizontalScrollbar", &ScrollRect::_horizontalBar);
    s.Field("verticalScrollbar", &ScrollRect::_verticalBar);
}

// On a disabled view only the reference changes; OnEnable connects the bar later.
void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    DisconnectBars();
    _horizontalBar = bar;
    if (IsActiveAndEnabled()) ConnectBars();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    DisconnectBars();
    _verticalBar = bar;
    if (IsActiveAndEnabled()) ConnectBars();
}

// Disconnecting first makes repeated calls harmless: each bar holds one listener of this view at
// most. The listeners capture a Ref and test it before use, and each replaces its own axis while
// passing the other one back as it stands.
void ScrollRect::ConnectBars() {
    DisconnectBars();
    const Ref<ScrollRect> self(this);
    if (Scrollbar* bar = _horizontalBar.Get()) {
        _connectedHorizontal = bar;
        _horizontalListener = bar->AddListener([self](float value) {
            ScrollRect* s = self.Get();
            if (s && !s->_updatingBars) s->SetNormalizedPosition({value, s->GetNormalizedPosition().y});
        });
    }
    if (Scrollbar* bar = _verticalBar.Get()) {
        _connectedVertical = bar;
        _verticalListener = bar->AddListener([self](float value) {
            ScrollRect* s = self.Get();
            if (s && !s->_updatingBars) s->SetNormalizedPosition({s->GetNormalizedPosition().x, value});
        });
    }
    UpdateScrollbars();
}

// Uses the bars remembered at connection time, because a listener id means something only to the
// bar that issued it and _horizontalBar or _verticalBar may name another bar by now.
void ScrollRect::DisconnectBars() {
    if (Scrollbar* bar = _connectedHorizontal.Get()) bar->RemoveListener(_horizontalListener);
    if (Scrollbar* bar = _connectedVertical.Get()) bar->RemoveListener(_verticalListener);
    _connectedHorizontal = nullptr;
    _connectedVertical = nullptr;
    _horizontalListener = _verticalListener = 0;
}

// Returns false, with the outputs unusable, when content or viewport is missing. All four corners
// are converted because rotated content has no fixed lowest corner; the result is the upright box
// around them.
bool ScrollRect::Boxes(Vec2& contentMin, Vec2& contentMax, Vec2& viewMin, Vec2& viewMax) const {
    const RectTransform* content = _content.Get();
    const RectTransform* viewport = GetViewport();
    if (!content || !viewport) return false;
    const Rect view = viewport->GetRect();
    viewMin = view.Min();
    viewMax = view.Max();
    Vec3 corners[4];
    content->GetWorldCorners(corners);
    contentMin = {1e30f, 1e30f};
    contentMax = {-1e30f, -1e30f};
    for (const Vec3& c : corners) {
        const Vec2 p = viewport->GetTransform().InverseTransformPoint(c).XY();
        contentMin = {std::min(contentMin.x, p.x), std::min(contentMin.y, p.y)};
        contentMax = {std::max(contentMax.x, p.x), std::max(contentMax.y, p.y)};
    }
    return true;
}

// Measures the box as if the content already stood at the position, without moving it. With a view
// of 0..100, content at 10..210 gives -10, and content at -150..50 gives 50. Zero means the
// position is allowed on that axis.
Vec2 ScrollRect::ClampOffset(Vec2 position) const {
    Vec2 cMin, cMax, vMin, vMax;
    if (!Boxes(cMin, cMax, vMin, vMax)) return {};
    const Vec2 shift = position - _content->GetAnchoredPosition();
    cMin += shift;
    cMax += shift;
    const Vec2 pivot = _content->GetPivot();
    auto axis = [](float lo, float hi, float viewLo, float viewHi, float pivot) {
        // Content smaller than the view is treated as if it filled it around its pivot.
        const float excess = (viewHi - viewLo) - (hi - lo);
        // Padding makes small content exactly as wide as the view, so the edge checks below leave
        // it one resting place. For a view of 0..100 and content at 0..60 with pivot 0.5, the
        // excess of 40 pads it to -20..80; the offset of 20 then centres it at 20..80.
        if (excess > 0) {
            lo -= excess * pivot;
            hi += excess * (1 - pivot);
        }
        if (lo > viewLo) return viewLo - lo;
        if (hi < viewHi) return viewHi - hi;
        return 0.0f;
    };
    return {axis(cMin.x, cMax.x, vMin.x, vMax.x, pivot.x), axis(cMin.y, cMax.y, vMin.y, vMax.y, pivot.y)};
}

Vec2 ScrollRect::GetContentAnchoredPosition() const {
    const RectTransform* content = _content.Get();
    return content ? content->GetAnchoredPosition() : Vec2{};
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* content = _content.Get();
    if (!content) return;
    content->SetAnchoredPosition(position + ClampOffset(position));
    UpdateScrollbars();
}

// Room is the length of content that does not fit in the view. Content at -50..150 in a view of
// 0..100 has a room of 100 and reads 0.5; without room the axis reads 0.
Vec2 ScrollRect::GetNormalizedPosition() const {
    Vec2 cMin, cMax, vMin, vMax;
    if (!Boxes(cMin, cMax, vMin, vMax)) return {};
    auto axis = [](float lo, float hi, float viewLo, float viewHi) {
        const float room = (hi - lo) - (viewHi - viewLo);
        return room > 0 ? Mathf::Clamp01((viewLo - lo) / room) : 0.0f;
    };
    return {axis(cMin.x, cMax.x, vMin.x, vMax.x), axis(cMin.y, cMax.y, vMin.y, vMax.y)};
}

// Inverse of GetNormalizedPosition: finds where the content's low edge belongs and adds the
// distance to it. With content at -50..150, a view of 0..100 and t = 0.25, the edge belongs at
// -25, so the content moves by 25. An axis without room gets no move here. The horizontal and
// vertical switches are not consulted.
void ScrollRect::SetNormalizedPosition(Vec2 position) {
    Vec2 cMin, cMax, vMin, vMax;
    if (!Boxes(cMin, cMax, vMin, vMax)) return;
    Vec2 target = _content->GetAnchoredPosition();
    auto axis = [](float lo, float hi, float viewLo, float viewHi, float t) {
        const float room = (hi - lo) - (viewHi - viewLo);
        if (room <= 0) return 0.0f;
        return (viewLo - Mathf::Clamp01(t) * room) - lo;
    };
    target.x += axis(cMin.x, cMax.x, vMin.x, vMax.x, position.x);
    target.y += axis(cMin.y, cMax.y, vMin.y, vMax.y, position.y);
    SetContentAnchoredPosition(target);
}

void ScrollRect::OnUiPointerDown(const UiPointerEvent&) { StopMovement(); }

// If any check fails, _dragging stays as it was, and OnUiDrag ignores the moves unless it is set.
void ScrollRect::OnUiBeginDrag(const UiPointerEvent& e) {
    const RectTransform* viewport = GetViewport();
    if (!_content || !viewport) return;
    // From the press, not from where the drag threshold was passed, so the content stays under
    // the finger.
    if (!viewport->ScreenPointToLocal(e.pressPosition, _pointerStart)) return;
    _contentStart = _content->GetAnchoredPosition();
    _velocity = {};
    _dragging = true;
}

void ScrollRect::OnUiDrag(const UiPointerEvent& e) {
    const RectTransform* viewport = GetViewport();
    Vec2 local;
    if (!_dragging || !_content || !viewport || !viewport->ScreenPointToLocal(e.position, local)) return;
    // Measured from the start of the drag rather than added up per event, so a pointer pulled past
    // an edge must come back to where the content stopped before the content moves again.
    Vec2 position = _contentStart + (local - _pointerStart);
    if (!_horizontal) position.x = _content->GetAnchoredPosition().x;
    if (!_vertical) position.y = _content->GetAnchoredPosition().y;
    SetContentAnchoredPosition(position);
}

// The velocity is kept, and the next LateUpdate starts the glide from it.
void ScrollRect::OnUiEndDrag(const UiPointerEvent&) { _dragging = false; }

void ScrollRect::OnDisable() {
    DisconnectBars();
    _dragging = false;
    _velocity = {};
    // Without this, the first measurement after enabling again could take a move made in between
    // for speed.
    _hasPrevious = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (!content) return;
    const float dt = Time::UnscaledDeltaTime();
    Vec2 position = content->GetAnchoredPosition();
    if (!_dragging && dt > 0 && (_velocity.x != 0 || _velocity.y != 0)) {
        // A power of the frame time makes the slowdown independent of the frame rate. At a rate of
        // 0.135, a speed of 100 falls to about 36.7 after half a second and to 13.5 after a whole
        // one, however the time is cut into frames.
        const float keep = std::pow(_decelerationRate, dt);
        _velocity *= keep;
        if (std::abs(_velocity.x) < STOP_SPEED) _velocity.x = 0;
        if (std::abs(_velocity.y) < STOP_SPEED) _velocity.y = 0;
        if (!_horizontal) _velocity.x = 0;
        if (!_vertical) _velocity.y = 0;
        const Vec2 target = position + _velocity * dt;
        // Asked before the move, since afterwards the content is already inside and the offset
        // would no longer show that an edge was hit.
        const Vec2 offset = ClampOffset(target);
        // Reaching an edge ends the glide on that axis.
        if (offset.x != 0) _velocity.x = 0;
        if (offset.y != 0) _velocity.y = 0;
        SetContentAnchoredPosition(target);
        position = content->GetAnchoredPosition();
    } else if (_dragging && _inertia && dt > 0 && _hasPrevious) {
        const Vec2 measured = (position - _previousPosition) / dt;
        // Blends towards the latest speed instead of taking it over, which evens out jerky input:
        // at dt = 0.02 the weight is 0.2, so a rest followed by 500 gives 100. Holding still
        // before the release lets the speed fade in the same way.
        _velocity = Mathf::Lerp(_velocity, measured, dt * 10);
    }
    // Clears speed gathered before inertia was switched off.
    if (!_inertia && !_dragging) _velocity = {};
    // Taken after the glide's own move, and also in frames without a drag, so a new drag measures
    // from a recent position.
    _previousPosition = position;
    _hasPrevious = true;
}

void ScrollRect::UpdateScrollbars() {
    Vec2 cMin, cMax, vMin, vMax;
    if (!Boxes(cMin, cMax, vMin, vMax)) return;
    // Scrollbar::SetValue calls its listeners before it returns. Without the flag, this view's
    // listeners would scroll the content again from inside this update.
    _updatingBars = true;
    const Vec2 normalized = GetNormalizedPosition();
    // The handle's size is the visible part of the content: a view of 100 over content of 200
    // gives 0.5. Content that fits, or has no size, gives a full bar.
    auto share = [](float lo, float hi, float viewLo, float viewHi) {
        const float size = hi - lo;
        return size > 0 ? Mathf::Clamp01((viewHi - viewLo) / size) : 1.0f;
    };
    if (Scrollbar* bar = _horizontalBar.Get()) {
        bar->SetSize(share(cMin.x, cMax.x, vMin.x, vMax.x));
        bar->SetValue(normalized.x);
    }
    if (Scrollbar* bar = _verticalBar.Get()) {
        bar->SetSize(share(cMin.y, cMax.y, vMin.y, vMax.y));
        bar->SetValue(normalized.y);
    }
    _updatingBars = false;
}

RectTransform* ScrollRect::GetContent() const { return _content.Get(); }

void ScrollRect::SetContent(RectTransform* content) { _content = content; }

Scrollbar* ScrollRect::GetHorizontalScrollbar() const { return _horizontalBar.Get(); }

Scrollbar* ScrollRect::GetVerticalScrollbar() const { return _verticalBar.Get(); }

void ScrollRect::SetViewport(RectTransform* viewport) { _viewport = viewport; }

}  // namespace stage

STAGE_REGISTER_TYPE(stage::ScrollRect, "ScrollRect")
