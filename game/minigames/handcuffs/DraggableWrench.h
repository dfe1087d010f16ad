#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"

namespace stage {
class Object;
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class Bolt;
class BoltsCounter;

// The wrench beside the clamps: dragged by the player, it tries the bolt under its jaw
// (`_headPoint`) when let go, and goes back to its place.
class DraggableWrench : public stage::Component {
public:
    static void Describe(stage::Schema<DraggableWrench>& s);

    // The bolt whose collider holds this world point, if any.
    static Bolt* BoltAt(stage::Vec3 world);

protected:
    void Awake() override;
    void OnPointerDown(const stage::Pointer& pointer) override;
    void OnPointerDrag(const stage::Pointer& pointer) override;
    void OnPointerUp(const stage::Pointer& pointer) override;

private:
    BoltsCounter* Counter() const;

    // Configuration
    stage::Ref<stage::Object> _headPoint;

    // Run-time state
    stage::Vec3 _startPosition;
    stage::Vec3 _grab;
    bool _dragged = false;
};

}  // namespace hog
