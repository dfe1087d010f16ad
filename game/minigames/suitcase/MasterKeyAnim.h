#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace stage {
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The master key of the suitcase lock: it travels to the pressed pin, turns a little to push it
// in and comes back to where it rests.
class MasterKeyAnim : public stage::Component {
public:
    static void Describe(stage::Schema<MasterKeyAnim>& s);

    static constexpr float TRAVEL_SECONDS = 0.3f;
    static constexpr float TURN_SECONDS = 0.2f;
    static constexpr float TURN_DEGREES = 2.5f;

    // Off to the pin's point (pins numbered from 1); a number without a point is refused.
    bool Move(int number);
    bool IsMoving() const { return _moving; }
    void StopMoving();

protected:
    void Awake() override;

private:
    stage::Routine MoveTo(int number, stage::Vec3 target);
    void Turn(float degrees);

    // Configuration
    std::vector<stage::Ref<stage::Object>> _elementsPoints;

    // Run-time state
    stage::Vec3 _startPosition;
    float _startRotation = 0;
    bool _moving = false;
    stage::RoutineHandle _move;
};

}  // namespace hog
