#pragma once
#include "engine/physics/Collider2D.h"

namespace stage {

// A rectangle of `size` (object units, before the transform's scale) centred on the offset,
// turned and scaled with its object. Added at run time without a size, it takes the size and
// centre of its object's sprite; with no sprite it is one unit square.
class BoxCollider2D : public Collider2D {
public:
    Vec2 GetSize() const { return _size; }
    void SetSize(Vec2 size);

    WorldShape GetWorldShape() const override;

protected:
    void Awake() override;

private:
    Vec2 _size{1, 1};
    bool _sizeSet = false;
};

}  // namespace stage
