/*
 * Keeps a box in local units and yields its world corners for collision. Awake settles the size
 * once, and GetWorldShape applies the current transform on each call, so moves and rotations need
 * no update step. A size of zero on both axes means "not set".
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/assets/TypeRegistry.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace stage {

void BoxCollider2D::SetSize(Vec2 size) { _size = {std::fabs(size.x), std::fabs(size.y)}; }

void BoxCollider2D::Awake() {
    // A box given no size (in code or content) takes its sprite's.
    if (_size.x != 0 || _size.y != 0) return;
    const SpriteRenderer* renderer = GetComponent<SpriteRenderer>();
    if (!renderer || !renderer->GetSprite()) {
        _size = {1, 1};
        return;
    }
    const Bounds local = renderer->GetSprite()->GetBounds();
    _size = local.Size().XY();
    // The offset is replaced only along with the size, so a box given its own size keeps its
    // offset.
    _offset = local.Center().XY();
}

Collider2D::WorldShape BoxCollider2D::GetWorldShape() const {
    // Size (2, 4) at offset (1, 0) gives local corners (0, -2), (2, -2), (2, 2), (0, 2), in order
    // around the box.
    const Transform& t = GetTransform();
    // Without a size or a sprite it is one unit square.
    const Vec2 h = (_size.x == 0 && _size.y == 0 ? Vec2{1, 1} : _size) * 0.5f;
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


void BoxCollider2D::Describe(Schema<BoxCollider2D>& s) {
    s.Base<Collider2D>();
    s.Field("size", &BoxCollider2D::_size);
}

}  // namespace stage

STAGE_REGISTER_TYPE(stage::BoxCollider2D, "BoxCollider2D")
