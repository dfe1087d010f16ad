/*
 * Places a sprite's box in the world through its object's transform and submits it as one tinted
 * quad. Gather is the cheap step: it gives depth and a bounding circle for culling from a cached
 * world position and scale. Draw and GetBounds work out the exact corners, with flips and rotation
 * applied.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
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

bool SpriteRenderer::IsVisible() const { return IsActiveAndEnabled() && _sprite.Peek() && _color.a > 0; }

float SpriteRenderer::GetCameraDistance(const Camera& camera) const {
    return GetTransform().GetPosition().z - camera.GetTransform().GetPosition().z;
}

// Reads the sprite without a null test, so callers must have checked that there is one.
void SpriteRenderer::WorldCorners(Vec3 out[4]) const {
    const Bounds local = _sprite.Peek()->GetBounds();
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
    if (!_sprite.Peek()) return Bounds(position, Vec3::Zero());
    Vec3 c[4];
    WorldCorners(c);
    Vec3 lo = c[0], hi = c[0];
    for (const Vec3& p : c) {
        // Depth is pinned to the object's z, so a tilt that moves corners in z does not thicken
        // the box.
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), position.z};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), position.z};
    }
    return Bounds::FromMinMax(lo, hi);
}

// On a false return, distance and circle may be unset, since the first two tests leave before
// writing them.
bool SpriteRenderer::Gather(const Camera& camera, const ViewBox& view, float& distance, DrawCircle& circle) const {
    if (!IsActiveAndEnabled()) return false;
    const Sprite* sprite = _sprite.Peek();
    // Written as a negated comparison so that a NaN alpha is rejected too.
    if (!sprite || !(_color.a > 0)) return false;
    // The world place and scale for the depth and the view's box, worked out again only when
    // some transform changed.
    // Both counts only grow, so their sum changes whenever either does.
    const uint64_t stamp = Transform::Changes() + World::StructureVersion();
    // The stamp starts at the largest 64-bit value, so the first call computes the position and
    // scale.
    if (_worldStamp != stamp) {
        GetTransform().GetPositionAndScale(_worldPosition, _worldScale);
        _worldStamp = stamp;
    }
    // Centred on the pivot, so neither flips nor rotation change the radius. The larger absolute
    // scale covers both axes: reach 1.4143 at scale (-2, 1) gives 2.8286.
    circle = {_worldPosition.XY(), sprite->GetReach() * std::max(std::fabs(_worldScale.x), std::fabs(_worldScale.y)), true};
    distance = _worldPosition.z - view.eyeZ;
    if (!camera.IsDepthVisible(distance)) return false;
    return !view.Outside(circle.centre, circle.radius);
}

// Tests only for a sprite and a texture; the enabled state and alpha are left to Gather and
// IsVisible.
void SpriteRenderer::Draw(DrawBatch& batch, const Camera& camera) {
    const Sprite* sprite = _sprite.Peek();
    if (!sprite || !sprite->GetTexturePtr()) return;
    Vec3 world[4];
    WorldCorners(world);
    Vec2 screen[4];
    for (int i = 0; i < 4; ++i) screen[i] = camera.WorldToScreen(world[i]).XY();

    Vec2 uvs[4];
    // These come in the same corner order as WorldCorners, which pairs each screen point with its
    // own texture coordinate.
    sprite->GetUvs(uvs);
    batch.AddQuad(sprite->GetTexturePtr(), screen, uvs, _color);
}

// Only authored values are listed. The cached position, scale, stamp and layer lookup are derived
// and get rebuilt.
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
