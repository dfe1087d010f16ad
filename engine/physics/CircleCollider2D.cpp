/*
 * Places a circle in the world for the shared shape tests: its offset centre goes through the full
 * transform, while the radius is only scaled, since turning a circle changes nothing.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace stage {

void CircleCollider2D::SetRadius(float radius) { _radius = std::fabs(radius); }

Collider2D::WorldShape CircleCollider2D::GetWorldShape() const {
    const Transform& t = GetTransform();
    const Vec3 scale = t.GetLossyScale();
    WorldShape shape;
    shape.isCircle = true;
    shape.center = t.TransformPoint({_offset.x, _offset.y, 0}).XY();
    // Absolute values keep a mirrored object's radius positive: 0.5 under scale (-3, 2) becomes
    // 1.5.
    shape.radius = _radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    return shape;
}


void CircleCollider2D::Describe(Schema<CircleCollider2D>& s) {
    s.Base<Collider2D>();
    s.Field("radius", &CircleCollider2D::_radius);
}

}  // namespace stage

STAGE_REGISTER_TYPE(stage::CircleCollider2D, "CircleCollider2D")
