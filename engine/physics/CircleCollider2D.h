#pragma once
#include "engine/physics/Collider2D.h"

namespace stage {

template <class T>
class Schema;

// A circle of `radius` (object units) around the offset. Under an uneven scale it stays a circle,
// sized by the larger of the two scales.
class CircleCollider2D : public Collider2D {
public:
    static void Describe(Schema<CircleCollider2D>& s);
    float GetRadius() const { return _radius; }
    void SetRadius(float radius);

    WorldShape GetWorldShape() const override;

private:
    float _radius = 0.5f;
};

}  // namespace stage
