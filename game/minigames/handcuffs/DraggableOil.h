#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"

namespace stage {
class Collider2D;
class Object;
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class BoltsCounter;

// The oil can: dragged over a rusty clamp (`_oilTargets`, oil 1, oil 2 in order) and let go, it
// oils that clamp, and goes back to its place.
class DraggableOil : public stage::Component {
public:
    static void Describe(stage::Schema<DraggableOil>& s);

    // The oil (1-based) whose target holds this world point, or 0.
    int TargetAt(stage::Vec3 world) const;

protected:
    void Awake() override;
    void OnPointerDown(const stage::Pointer& pointer) override;
    void OnPointerDrag(const stage::Pointer& pointer) override;
    void OnPointerUp(const stage::Pointer& pointer) override;

private:
    BoltsCounter* Counter() const;

    // Configuration
    std::vector<stage::Ref<stage::Collider2D>> _oilTargets;
    stage::Ref<stage::Object> _spoutPoint;

    // Run-time state
    stage::Vec3 _startPosition;
    stage::Vec3 _grab;
    bool _dragged = false;
};

}  // namespace hog
