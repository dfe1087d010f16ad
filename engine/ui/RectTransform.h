#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace stage {

class Canvas;
template <class T>
class Schema;

// The rectangle of an interface element inside its parent's rectangle. Anchors (0..1 of the
// parent's size) fix the corners the element follows; the pivot (0..1 of its own size) is the
// point the anchored position offsets from the anchors and the point the object's transform
// sits on. The size is the anchors' spread plus the size delta. Units are the canvas's: world
// units of a camera-attached canvas divided by its scale, pixels of an overlay canvas divided
// by its scale factor. The object's local position follows the rect whenever a value is set
// here, and at a layout pass only when the rect changed since it was last placed (its parent's
// rect or one of its values): a position a routine or an animation gave the transform in the
// meantime stays where it was put.
class RectTransform : public Component {
public:
    enum class Axis { HORIZONTAL, VERTICAL };

    static void Describe(Schema<RectTransform>& s);

    // The rect transform of an object, added when it has none.
    static RectTransform* Ensure(Object* object);

    Vec2 GetAnchorMin() const { return _anchorMin; }
    Vec2 GetAnchorMax() const { return _anchorMax; }
    void SetAnchorMin(Vec2 anchor);
    void SetAnchorMax(Vec2 anchor);
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 GetPivot() const { return _pivot; }
    void SetPivot(Vec2 pivot);
    Vec2 GetAnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vec2 position);
    // The size beyond the anchors' spread (the full size for point anchors).
    Vec2 GetSizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 size);
    // Keeps the anchors and sets the size on one axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rect in the object's own space: the pivot at the origin.
    Rect GetRect() const;
    float GetWidth() const { return GetRect().width; }
    float GetHeight() const { return GetRect().height; }
    // The corners in world space: lower-left, lower-right, upper-right, upper-left.
    void GetWorldCorners(Vec3 out[4]) const;
    // The point under this screen pixel, in the rect's own space; false when the element is on
    // no canvas.
    bool ScreenPointToLocal(Vec2 screenPoint, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    // The nearest canvas above (or on) this object.
    Canvas* GetCanvas() const;
    // The parent's rect transform, or null.
    RectTransform* GetParentRect() const;

    // Places the object's transform from the parent's current rect, whatever was set since.
    void Apply();
    // The layout pass's placing (top-down over every canvas): only when the rect changed since
    // it was last placed.
    void Relayout();

protected:
    void Awake() override { Apply(); }
    void OnEnable() override { Apply(); }

private:
    Rect ComputeRect(const Rect& parentRect) const;
    Vec2 PivotInParent(const Rect& parentRect) const;
    Rect ParentRect() const;
    bool IsCanvasRoot() const;

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition;
    Vec2 _sizeDelta{100, 100};

    // What the transform was last placed from, so the layout pass can tell a changed rect.
    bool _placed = false;
    Rect _placedParentRect;
    // The parent's rect, asked for at every layout: found again only when the world changed.
    mutable RectTransform* _parentRect = nullptr;
    mutable const Object* _parentOf = nullptr;
    mutable uint64_t _parentAt = 0;
};

}  // namespace stage
