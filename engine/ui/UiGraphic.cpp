/*
 * Holds what interface graphics share: finding their rect, testing whether a point is on them,
 * mixing their colour and sending quads to the batch. A quad's corners go from rect space through
 * the object's transform to world space, then through ToScreen to pixels.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/core/World.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBatch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace stage {

Vec2 UiDrawContext::ToScreen(Vec3 world) const {
    // Drawn through the frame's camera, which is the canvas's own in a normal frame.
    return cameraAttached ? camera.WorldToScreen(world).XY() : world.XY();
}

void UiDrawContext::AddLocalQuad(const RectTransform& rect, Texture* texture, const Vec2 corners[4],
                                 const Vec2 uvs[4], Color color) const {
    const Transform& t = rect.GetTransform();
    Vec2 screen[4];
    for (int i = 0; i < 4; ++i) screen[i] = ToScreen(t.TransformPoint(Vec3(corners[i], 0)));
    batch.AddQuad(texture, screen, uvs, color);
}

void UiGraphic::Describe(Schema<UiGraphic>& s) {
    s.Field("color", &UiGraphic::_color);
    s.Field("raycastTarget", &UiGraphic::_raycastTarget);
}

void UiGraphic::Awake() { RectTransform::Ensure(GetObject()); }

RectTransform* UiGraphic::GetRectTransform() const {
    const Object* object = GetObject();
    // The kept pointer, null included, holds only while both the structure version and the owning
    // object match. The owner test makes an object's first call search even if the version is
    // still 0.
    if (_rectAt == World::StructureVersion() && _rectOf == object) return _rect;
    _rect = object ? object->GetComponent<RectTransform>() : nullptr;
    _rectOf = object;
    _rectAt = World::StructureVersion();
    return _rect;
}

Canvas* UiGraphic::GetCanvas() const { return GetObject() ? GetObject()->GetComponentInParent<Canvas>() : nullptr; }

bool UiGraphic::RaycastContains(Vec2 local) const {
    const RectTransform* rect = GetRectTransform();
    return rect && rect->GetRect().Contains(local);
}

Color UiGraphic::DrawColor(const UiDrawContext& context) const {
    Color c = _color * _stateTint;
    // With a white tint, an alpha of 0.5 under groups at 0.5 draws at 0.25.
    c.a *= context.alpha;
    return c;
}

}  // namespace stage

STAGE_REGISTER_TYPE(stage::UiGraphic, "Graphic")
