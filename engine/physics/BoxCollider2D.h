#pragma once
#include "engine/physics/Collider2D.h"

namespace stage {

template <class T>
class Schema;

// A rectangle of `size` (object units, before the transform's scale) centred on the offset,
// turned and scaled with its object. Added at run time without a size, it takes the size and
// centre of its object's sprite; with no sprite it is one unit square.
class BoxCollider2D : public Collider2D {
public:
    static void Describe(Schema<BoxCollider2D>& s);
    // (0, 0) until a size is given or taken from the sprite.
    Vec2 GetSize() const { return _size; }
    void SetSize(Vec2 size);

    WorldShape GetWorldShape() const override;

protected:
    void Awake() override;

private:
    Vec2 _size{0, 0};
};

}  // namespace stage
