#pragma once
#include <cstddef>
#include <vector>

#include "engine/math/Vector.h"

namespace stage {

class Collider2D;

// Queries over every enabled collider on an object active in the scene. Results come in
// hierarchy order (surviving objects first, then the scene depth-first), so the same world gives
// the same answers every run.
class Physics2D {
public:
    static std::vector<Collider2D*> AllColliders();
    // The first collider in hierarchy order whose shape holds the point; null when none does.
    static Collider2D* OverlapPoint(Vec2 worldPoint);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 worldPoint);
    // Up to maxResults colliders overlapping this one, leaving out the colliders of its own object.
    static std::vector<Collider2D*> OverlapCollider(const Collider2D& collider, size_t maxResults);
};

}  // namespace stage
