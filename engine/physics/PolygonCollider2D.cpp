/*
 * Keeps a list of object-space corners and turns it into a world polygon on each query. Awake
 * fills an empty list from the sprite; if it stays empty, the world shape has no points and the
 * shared tests report no hit.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace stage {

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    _points = std::move(points);
}

void PolygonCollider2D::Awake() {
    // A polygon given no points takes its sprite's rectangle.
    if (!_points.empty()) return;
    const SpriteRenderer* renderer = GetComponent<SpriteRenderer>();
    if (!renderer || !renderer->GetSprite()) return;
    const Bounds b = renderer->GetSprite()->GetBounds();
    // The corners go round the rectangle from the minimum; swapping two neighbours would make the
    // outline cross itself.
    _points = {{b.Min().x, b.Min().y}, {b.Max().x, b.Min().y}, {b.Max().x, b.Max().y}, {b.Min().x, b.Max().y}};
}

Collider2D::WorldShape PolygonCollider2D::GetWorldShape() const {
    const Transform& t = GetTransform();
    WorldShape shape;
    shape.points.reserve(_points.size());
    // The offset is added before the transform, so it turns and scales with the object.
    for (const Vec2& p : _points) shape.points.push_back(t.TransformPoint({p.x + _offset.x, p.y + _offset.y, 0}).XY());
    shape.center = t.TransformPoint({_offset.x, _offset.y, 0}).XY();
    return shape;
}


void PolygonCollider2D::Describe(Schema<PolygonCollider2D>& s) {
    s.Base<Collider2D>();
    s.Field("points", &PolygonCollider2D::_points);
}

}  // namespace stage

STAGE_REGISTER_TYPE(stage::PolygonCollider2D, "PolygonCollider2D")
