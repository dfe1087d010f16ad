#include "engine/render/SpriteRenderer.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace stage {

void SpriteRenderer::SetSortingLayerName(std::string_view name) {
    _layerName = std::string(name);
}

int SpriteRenderer::GetSortingLayerOrder() const {
    return _layerCache.Order(_layerName);
}

bool SpriteRenderer::IsVisible() const { return IsActiveAndEnabled() && _sprite.Get() && _color.a > 0; }

float SpriteRenderer::GetCameraDistance(const Camera& camera) const {
    return GetTransform().GetPosition().z - camera.GetTransform().GetPosition().z;
}

void SpriteRenderer::WorldCorners(Vec3 out[4]) const {
    const Bounds local = _sprite.Get()->GetBounds();
    float x0 = local.Min().x, x1 = local.Max().x, y0 = local.Min().y, y1 = local.Max().y;
    // Mirrored corners keep their texture coordinates, so the picture mirrors about the pivot.
    if (_flipX) {
        x0 = -x0;
        x1 = -x1;
    }
    if (_flipY) {
        y0 = -y0;
        y1 = -y1;
    }
    const Transform& t = GetTransform();
    out[0] = t.TransformPoint({x0, y0, 0});
    out[1] = t.TransformPoint({x1, y0, 0});
    out[2] = t.TransformPoint({x1, y1, 0});
    out[3] = t.TransformPoint({x0, y1, 0});
}

Bounds SpriteRenderer::GetBounds() const {
    const Vec3 position = GetTransform().GetPosition();
    if (!_sprite.Get()) return Bounds(position, Vec3::Zero());
    Vec3 c[4];
    WorldCorners(c);
    Vec3 lo = c[0], hi = c[0];
    for (const Vec3& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), position.z};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), position.z};
    }
    return Bounds::FromMinMax(lo, hi);
}

void SpriteRenderer::Draw(DrawBatch& batch, const Camera& camera) {
    const std::shared_ptr<Sprite> sprite = _sprite.Get();
    if (!sprite || !sprite->GetTexturePtr()) return;
    // A picture wholly beside the view is left before its corners are worked out: a circle that
    // holds it (whatever its turn) against the view's box, or the circle holding the view when
    // the camera is turned.
    const Transform& t = GetTransform();
    const Vec3 centre = t.GetPosition();
    const Vec3 scale = t.GetLossyScale();
    const Bounds local = sprite->GetBounds();
    const float reach = std::max({std::fabs(local.Min().x), std::fabs(local.Max().x), std::fabs(local.Min().y),
                                  std::fabs(local.Max().y)}) *
                        std::max(std::fabs(scale.x), std::fabs(scale.y)) * 1.4143f;
    const Transform& view = camera.GetTransform();
    const Vec3 eye = view.GetPosition();
    const float dx = std::fabs(centre.x - eye.x), dy = std::fabs(centre.y - eye.y);
    const float halfW = camera.GetHalfWidth(), halfH = camera.GetOrthographicSize();
    if (view.GetRotation() == 0 ? (dx > halfW + reach || dy > halfH + reach)
                                : (std::hypot(dx, dy) > std::hypot(halfW, halfH) + reach)) {
        return;
    }
    Vec3 world[4];
    WorldCorners(world);
    Vec2 screen[4];
    for (int i = 0; i < 4; ++i) screen[i] = camera.WorldToScreen(world[i]).XY();

    Vec2 uvs[4];
    sprite->GetUvs(uvs);
    batch.AddQuad(sprite->GetTexturePtr(), screen, uvs, _color);
}

void SpriteRenderer::Describe(Schema<SpriteRenderer>& s) {
    s.Field("sprite", &SpriteRenderer::_sprite);
    s.Field("color", &SpriteRenderer::_color);
    s.Field("sortingLayer", &SpriteRenderer::_layerName);
    s.Field("sortingOrder", &SpriteRenderer::_order);
    s.Field("flipX", &SpriteRenderer::_flipX);
    s.Field("flipY", &SpriteRenderer::_flipY);
}

}  // namespace stage

STAGE_REGISTER_TYPE(stage::SpriteRenderer, "SpriteRenderer")
