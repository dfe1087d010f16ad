/*
 * Carries the wrench with the pointer and, on release, looks for a Bolt under its head and passes
 * it to the BoltsCounter among its parents. That counter decides at the press whether a drag may
 * begin; _dragged then ties the later pointer events to that press. What happens to the bolt is
 * left to the counter.
 */
#include "game/minigames/handcuffs/DraggableWrench.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/minigames/handcuffs/Bolt.h"
#include "game/minigames/handcuffs/BoltsCounter.h"

namespace hog {

void DraggableWrench::Describe(stage::Schema<DraggableWrench>& s) {
    s.Field("_headPoint", &DraggableWrench::_headPoint);
    s.State("_dragged", &DraggableWrench::_dragged);
}

void DraggableWrench::Awake() { _startPosition = GetTransform().GetLocalPosition(); }

BoltsCounter* DraggableWrench::Counter() const {
    for (stage::Object* o = GetObject()->GetParent(); o; o = o->GetParent()) {
        if (auto* counter = o->GetComponent<BoltsCounter>()) return counter;
    }
    return nullptr;
}

Bolt* DraggableWrench::BoltAt(stage::Vec3 world) {
    // Several colliders may lie under the point, the wrench's own among them, so those without a
    // Bolt are passed over and the first Bolt found is taken.
    for (stage::Collider2D* c : stage::Physics2D::OverlapPointAll({world.x, world.y})) {
        if (auto* bolt = c->GetComponent<Bolt>()) return bolt;
    }
    return nullptr;
}

void DraggableWrench::OnPointerDown(const stage::Pointer& pointer) {
    const BoltsCounter* counter = Counter();
    if (!counter || !counter->AcceptsInput()) return;
    _dragged = true;
    _grab = Minigame::PointerWorld(pointer) - GetTransform().GetPosition();
}

void DraggableWrench::OnPointerDrag(const stage::Pointer& pointer) {
    if (!_dragged) return;
    stage::Vec3 at = Minigame::PointerWorld(pointer) - _grab;
    // Only x and y follow the pointer; the depth stays as it was.
    at.z = GetTransform().GetPosition().z;
    GetTransform().SetPosition(at);
}

void DraggableWrench::OnPointerUp(const stage::Pointer&) {
    if (!_dragged) return;
    _dragged = false;
    const stage::Object* head = _headPoint.Get();
    // Find the bolt while the wrench is still where it was dropped; the next step moves it home.
    Bolt* bolt = BoltAt(head ? head->GetTransform().GetPosition() : GetTransform().GetPosition());
    GetTransform().SetLocalPosition(_startPosition);
    BoltsCounter* counter = Counter();
    if (bolt && counter) counter->WrenchOnBolt(bolt);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::DraggableWrench, "DraggableWrench")
