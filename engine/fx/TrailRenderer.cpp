/*
 * Records where the object has been and draws the points as a chain of quads. LateUpdate drops
 * expired points and adds or refreshes the newest; Draw reads the list from tail to head and
 * derives width and colour from each point's age. Both use the same clock, and expiry does not
 * depend on emitting, so a trail that stops emitting shrinks until its points are gone.
 */
#include "engine/fx/TrailRenderer.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/fx/SoftDot.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace stage {

void TrailRenderer::Clear() { _points.clear(); }

void TrailRenderer::LateUpdate() {
    const double now = Time::TimeSinceStart();
    std::erase_if(_points, [&](const Point& p) { return now - p.time > double(time); });
    if (!emitting) return;
    const Vec3 position = GetTransform().GetPosition();
    // Distance is measured from the last stored point, not from last frame's position, so slow
    // movement adds up: with a minimum of 0.05, two moves of 0.03 in one direction add a point on
    // the second.
    if (_points.empty() || Vec3::Distance(_points.back().position, position) >= minVertexDistance) {
        _points.push_back({position, now});
    } else {
        _points.back().time = now;  // the head stays fresh while the object rests
    }
}

bool TrailRenderer::IsVisible() const { return IsActiveAndEnabled() && _points.size() >= 2; }

int TrailRenderer::GetSortingLayerOrder() const { return _layerCache.Order(sortingLayer); }

float TrailRenderer::GetCameraDistance(const Camera& camera) const {
    return GetTransform().GetPosition().z - camera.GetTransform().GetPosition().z;
}

void TrailRenderer::Draw(DrawBatch& batch, const Camera& camera) {
    std::shared_ptr<Sprite> picture = sprite.Get() ? sprite.Get() : SoftDot::Get();
    Texture* texture = picture ? picture->GetTexturePtr() : nullptr;
    if (!texture || _points.size() < 2) return;
    // The picture's middle column is stretched along the ribbon, so the ribbon is soft across
    // its width and unbroken along its length.
    Vec2 full[4];
    picture->GetUvs(full);
    const float middle = (full[0].x + full[1].x) / 2;
    const Vec2 uvs[4] = {{middle, full[0].y}, {middle, full[1].y}, {middle, full[2].y}, {middle, full[3].y}};
    const double now = Time::TimeSinceStart();
    // Along the ribbon: the head (newest point) has the start width and colour.
    auto age = [&](size_t i) { return time > 0 ? Mathf::Clamp01(float(now - _points[i].time) / time) : 1.0f; };
    for (size_t i = 0; i + 1 < _points.size(); ++i) {
        const Vec3 a = _points[i].position;
        const Vec3 b = _points[i + 1].position;
        const Vec2 along = (b - a).XY();
        const float length = along.Length();
        // Points that coincide in x and y give no direction to build a width from.
        if (length <= 0) continue;
        // A unit vector at right angles to the segment: along (3, 4) has length 5 and gives (-0.8,
        // 0.6).
        const Vec2 side{-along.y / length, along.x / length};
        const float ageA = age(i), ageB = age(i + 1);
        const float wa = Mathf::Lerp(startWidth, endWidth, ageA) * 0.5f;
        const float wb = Mathf::Lerp(startWidth, endWidth, ageB) * 0.5f;
        const Color ca = Color::Lerp(startColor, endColor, ageA);
        const Color cb = Color::Lerp(startColor, endColor, ageB);
        // A quad takes one colour, so the two ends are averaged; the width, in contrast, tapers
        // within the quad.
        const Color c = Color::Lerp(ca, cb, 0.5f);
        const Vec2 corners[4] = {
            camera.WorldToScreen({a.x - side.x * wa, a.y - side.y * wa, a.z}).XY(),
            camera.WorldToScreen({b.x - side.x * wb, b.y - side.y * wb, b.z}).XY(),
            camera.WorldToScreen({b.x + side.x * wb, b.y + side.y * wb, b.z}).XY(),
            camera.WorldToScreen({a.x + side.x * wa, a.y + side.y * wa, a.z}).XY(),
        };
            batch.AddQuad(texture, corners, uvs, c);
    }
}


void TrailRenderer::Describe(Schema<TrailRenderer>& s) {
    s.Field("time", &TrailRenderer::time);
    s.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    s.Field("startWidth", &TrailRenderer::startWidth);
    s.Field("endWidth", &TrailRenderer::endWidth);
    s.Field("startColor", &TrailRenderer::startColor);
    s.Field("endColor", &TrailRenderer::endColor);
    s.Field("emitting", &TrailRenderer::emitting);
    s.Field("sprite", &TrailRenderer::sprite);
    s.Field("sortingLayer", &TrailRenderer::sortingLayer);
    s.Field("sortingOrder", &TrailRenderer::sortingOrder);
}

}  // namespace stage

STAGE_REGISTER_TYPE(stage::TrailRenderer, "TrailRenderer")
