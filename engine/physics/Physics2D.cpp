/*
 * Runs point and overlap queries by walking a freshly gathered list of colliders and testing their
 * shapes one by one. There is no spatial index, so the cost of a query grows with the number of
 * colliders in the world.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"

namespace stage {

std::vector<Collider2D*> Physics2D::AllColliders() {
    std::vector<Collider2D*> all = World::FindObjectsOfType<Collider2D>();
    // Erasing keeps the order of the remaining colliders, on which the first-hit query depends.
    std::erase_if(all, [](const Collider2D* c) { return !c->IsQueryable(); });
    return all;
}

Collider2D* Physics2D::OverlapPoint(Vec2 worldPoint) {
    for (Collider2D* c : AllColliders()) {
        if (c->OverlapPoint(worldPoint)) return c;
    }
    return nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 worldPoint) {
    std::vector<Collider2D*> hits;
    for (Collider2D* c : AllColliders()) {
        if (c->OverlapPoint(worldPoint)) hits.push_back(c);
    }
    return hits;
}

std::vector<Collider2D*> Physics2D::OverlapCollider(const Collider2D& collider, size_t maxResults) {
    std::vector<Collider2D*> hits;
    if (maxResults == 0 || !collider.IsQueryable()) return hits;
    // Computed once, as it stays the same for the whole loop.
    const Collider2D::WorldShape self = collider.GetWorldShape();
    for (Collider2D* c : AllColliders()) {
        // Comparing objects rather than colliders also leaves out the queried collider itself.
        if (c->GetObject() == collider.GetObject()) continue;
        if (!Collider2D::ShapesOverlap(self, c->GetWorldShape())) continue;
        hits.push_back(c);
        if (hits.size() >= maxResults) break;
    }
    return hits;
}

}  // namespace stage
