#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace stage {

class Camera;
class Canvas;
class DrawBatch;
class RectTransform;
class Texture;
template <class T>
class Schema;

// What a canvas hands its graphics while it draws: the batch, the camera, the canvas and whether
// it follows the camera, the alpha of the canvas groups above and the screen clip of the masks
// above (pixels, lower-left).
struct UiDrawContext {
    DrawBatch& batch;
    const Camera& camera;
    const Canvas& canvas;
    bool cameraAttached = false;
    float alpha = 1;
    bool clipped = false;
    Rect clip;

    // A world point of the canvas to screen pixels (lower-left origin).
    Vec2 ToScreen(Vec3 world) const;
    // A quad in the graphic's own rect space (corners lower-left, lower-right, upper-right,
    // upper-left) with texture coordinates from the texture's top-left.
    void AddLocalQuad(const RectTransform& rect, Texture* texture, const Vec2 corners[4], const Vec2 uvs[4],
                      Color color) const;
};

// Something an interface element shows: a colour, whether it catches the pointer (raycast
// target) and how it draws inside its rect. Canvases draw enabled graphics of active objects in
// hierarchy order; a raycast target of a shown canvas counts as "under the pointer" when its rect
// holds the pointer, whatever its alpha.
class UiGraphic : public Component {
public:
    static void Describe(Schema<UiGraphic>& s);

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    bool IsRaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // A tint the controls set for their state (pressed, disabled), multiplied into the colour.
    Color GetStateTint() const { return _stateTint; }
    void SetStateTint(Color tint) { _stateTint = tint; }

    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;

    // Whether a point in the graphic's own rect space is on it.
    virtual bool RaycastContains(Vec2 local) const;
    // Adds the graphic's geometry; called by the canvas for enabled graphics of active objects.
    virtual void DrawUi(UiDrawContext& context) = 0;

protected:
    void Awake() override;
    // Colour times state tint times the groups' alpha.
    Color DrawColor(const UiDrawContext& context) const;

private:
    Color _color = Color::White();
    Color _stateTint = Color::White();
    bool _raycastTarget = true;
    // The object's rect, asked for at every draw: found again only when the world changed.
    mutable RectTransform* _rect = nullptr;
    mutable const Object* _rectOf = nullptr;
    mutable uint64_t _rectAt = 0;
};

}  // namespace stage
