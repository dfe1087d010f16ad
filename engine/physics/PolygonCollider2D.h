#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace stage {

template <class T>
class Schema;

// A polygon through `points` (object units, in order, concave allowed), moved by the offset.
// Added at run time without points, it takes its object's sprite rectangle.
class PolygonCollider2D : public Collider2D {
public:
    static void Describe(Schema<PolygonCollider2D>& s);
    const std::vector<Vec2>& GetPoints() const { return _points; }
    void SetPoints(std::vector<Vec2> points);

    WorldShape GetWorldShape() const override;

protected:
    void Awake() override;

private:
    std::vector<Vec2> _points;
};

}  // namespace stage
