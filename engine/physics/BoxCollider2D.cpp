#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace stage {

void BoxCollider2D::SetSize(Vec2 size) {
    _size = {std::fabs(size.x), std::fabs(size.y)};
    _sizeSet = true;
}

void BoxCollider2D::Awake() {
    if (_sizeSet) return;
    const SpriteRenderer* renderer = GetComponent<SpriteRenderer>();
    if (!renderer || !renderer->GetSprite()) return;
    const Bounds local = renderer->GetSprite()->GetBounds();
    _size = local.Size().XY();
    _offset = local.Center().XY();
    _sizeSet = true;
}

Collider2D::WorldShape BoxCollider2D::GetWorldShape() const {
    const Transform& t = GetTransform();
    const Vec2 h = _size * 0.5f;
    WorldShape shape;
    shape.points = {
        t.TransformPoint({_offset.x - h.x, _offset.y - h.y, 0}).XY(),
        t.TransformPoint({_offset.x + h.x, _offset.y - h.y, 0}).XY(),
        t.TransformPoint({_offset.x + h.x, _offset.y + h.y, 0}).XY(),
        t.TransformPoint({_offset.x - h.x, _offset.y + h.y, 0}).XY(),
    };
    shape.center = t.TransformPoint({_offset.x, _offset.y, 0}).XY();
    return shape;
}

}  // namespace stage
