#pragma once
#include <cstdint>

#include "engine/math/Vector.h"

namespace stage {

class Object;

// Position (with z for depth), rotation about the view axis in degrees and scale of an object,
// relative to its parent. World values compose up the parent chain.
class Transform {
public:
    explicit Transform(Object& owner) : _owner(owner) {}

    Vec3 GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p) {
        if (Same(p, _localPosition)) return;
        _localPosition = p;
        ++sChanges;
    }
    // Rotation about z, read back in [0, 360).
    float GetLocalRotation() const;
    void SetLocalRotation(float degrees) {
        if (degrees == _localRotation) return;
        _localRotation = degrees;
        ++sChanges;
    }
    Vec3 GetLocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) {
        if (Same(s, _localScale)) return;
        _localScale = s;
        ++sChanges;
    }
    void SetLocalScale(float uniform) { SetLocalScale(Vec3{uniform, uniform, uniform}); }

    Vec3 GetPosition() const;
    void SetPosition(Vec3 world);
    float GetRotation() const;
    void SetRotation(float worldDegrees);
    // World scale as the product of the scales up the chain.
    Vec3 GetLossyScale() const;
    // Both at once (the same values), with one look at the parent.
    void GetPositionAndScale(Vec3& position, Vec3& scale) const;

    // Local point of this object to world space, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Object& GetObject() const { return _owner; }
    Transform* GetParent() const;

    void Translate(Vec3 delta) { SetPosition(GetPosition() + delta); }

    // Counts every change of any transform's local values (a value set to what it was is no
    // change): world values worked out while it (and the world's structure, which moves objects
    // between parents) stays the same still hold.
    static uint64_t Changes() { return sChanges; }

private:
    // The raw sum of rotations up the chain, not normalised.
    float WorldRotationRaw() const;
    // Exactly the same numbers (not the tolerant comparison of vectors).
    static bool Same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

    Object& _owner;
    Vec3 _localPosition{};
    float _localRotation = 0;
    Vec3 _localScale{1, 1, 1};
    static inline uint64_t sChanges = 0;
};

}  // namespace stage
