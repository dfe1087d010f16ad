/*
 * Moves the can with the pointer and, on release, turns the spot under its spout into an oil
 * number for the BoltsCounter found among its parents. A press starts a drag only if that counter
 * accepts input; the drag and release steps then rely on _dragged alone. The can returns to its
 * place whether or not a target was hit.
 */
#include "game/minigames/handcuffs/DraggableOil.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "game/minigames/handcuffs/BoltsCounter.h"

namespace hog {

void DraggableOil::Describe(stage::Schema<DraggableOil>& s) {
    s.Field("_oilTargets", &DraggableOil::_oilTargets);
    s.Field("_spoutPoint", &DraggableOil::_spoutPoint);
    s.State("_dragged", &DraggableOil::_dragged);
}

// Local, so the way home stays right if the parent itself moves.
void DraggableOil::Awake() { _startPosition = GetTransform().GetLocalPosition(); }

BoltsCounter* DraggableOil::Counter() const {
    for (stage::Object* o = GetObject()->GetParent(); o; o = o->GetParent()) {
        if (auto* counter = o->GetComponent<BoltsCounter>()) return counter;
    }
    return nullptr;
}

int DraggableOil::TargetAt(stage::Vec3 world) const {
    for (size_t i = 0; i < _oilTargets.size(); ++i) {
        // The target's own depth replaces the point's z, so only x and y decide. The first match
        // in list order wins where targets overlap.
        const stage::Collider2D* target = _oilTargets[i].Get();
        // A target's collider may be off (the clamp has no use for presses); its shape still counts.
        if (target && target->GetObject()->IsActiveInHierarchy() && target->GetBounds().Contains({world.x, world.y, target->GetBounds().Center().z})) {
            return int(i) + 1;
        }
    }
    return 0;
}

void DraggableOil::OnPointerDown(const stage::Pointer& pointer) {
    const BoltsCounter* counter = Counter();
    if (!counter || !counter->AcceptsInput()) return;
    _dragged = true;
    // Keeping the offset from can to pointer stops the can from jumping to the pointer on the
    // first drag.
    _grab = Minigame::PointerWorld(pointer) - GetTransform().GetPosition();
}

void DraggableOil::OnPointerDrag(const stage::Pointer& pointer) {
    if (!_dragged) return;
    stage::Vec3 at = Minigame::PointerWorld(pointer) - _grab;
    at.z = GetTransform().GetPosition().z;
    GetTransform().SetPosition(at);
}

void DraggableOil::OnPointerUp(const stage::Pointer&) {
    if (!_dragged) return;
    _dragged = false;
    const stage::Object* spout = _spoutPoint.Get();
    // Read before the can goes home, or the test would use its resting place. Without a spout the
    // can's own position serves.
    const int oil = TargetAt(spout ? spout->GetTransform().GetPosition() : GetTransform().GetPosition());
    GetTransform().SetLocalPosition(_startPosition);
    BoltsCounter* counter = Counter();
    if (oil > 0 && counter) counter->OilOn(oil);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::DraggableOil, "DraggableOil")
