/*
 * Converts positions, rotations and scales between an object's own space and the world by walking
 * the parent chain on each call; no world value is cached. Points go up by scale, rotate,
 * translate, and come down by the inverse steps in reverse order. The world setters derive a local
 * value and pass it to the local setters, which count the change.
 */
#include "engine/core/Transform.h"

#include "engine/core/Object.h"
#include "engine/math/Mathf.h"

namespace stage {

namespace {

// An axis scaled to zero has no inverse; it maps to 0 instead of infinity or NaN.
float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }

}  // namespace

Transform* Transform::GetParent() const {
    Object* parent = _owner.GetParent();
    return parent ? &parent->GetTransform() : nullptr;
}

float Transform::GetLocalRotation() const { return Mathf::NormalizeAngle(_localRotation); }

Vec3 Transform::TransformPoint(Vec3 local) const {
    // With scale 2, no rotation and position (10, 0, 0), local (1, 0, 0) becomes (2, 0, 0), then
    // (12, 0, 0) in the parent's space.
    const Vec3 scaled = Vec3::Scale(_localScale, local);
    const Vec2 rotated = Mathf::Rotate(scaled.XY(), _localRotation);
    const Vec3 inParent{rotated.x + _localPosition.x, rotated.y + _localPosition.y, scaled.z + _localPosition.z};
    const Transform* parent = GetParent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* parent = GetParent();
    // The outermost ancestor must be undone first, so the recursion precedes this transform's own
    // steps.
    const Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    const Vec3 offset = inParent - _localPosition;
    const Vec2 unrotated = Mathf::Rotate(offset.XY(), -_localRotation);
    return {SafeDivide(unrotated.x, _localScale.x), SafeDivide(unrotated.y, _localScale.y),
            SafeDivide(offset.z, _localScale.z)};
}

Vec3 Transform::GetPosition() const {
    const Transform* parent = GetParent();
    return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* parent = GetParent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

float Transform::WorldRotationRaw() const {
    const Transform* parent = GetParent();
    return _localRotation + (parent ? parent->WorldRotationRaw() : 0.0f);
}

float Transform::GetRotation() const { return Mathf::NormalizeAngle(WorldRotationRaw()); }

void Transform::SetRotation(float worldDegrees) {
    const Transform* parent = GetParent();
    // The difference is stored unwrapped: world 30 under a parent at 350 stores -320, which reads
    // back as 40.
    SetLocalRotation(worldDegrees - (parent ? parent->WorldRotationRaw() : 0.0f));
}

Vec3 Transform::GetLossyScale() const {
    const Transform* parent = GetParent();
    return parent ? Vec3::Scale(parent->GetLossyScale(), _localScale) : _localScale;
}

void Transform::GetPositionAndScale(Vec3& position, Vec3& scale) const {
    const Transform* parent = GetParent();
    if (!parent) {
        position = _localPosition;
        scale = _localScale;
        return;
    }
    position = parent->TransformPoint(_localPosition);
    scale = Vec3::Scale(parent->GetLossyScale(), _localScale);
}

}  // namespace stage
