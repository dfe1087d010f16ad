#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace stage {
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// One bolt of the handcuff clamps: turned out by the wrench it spins and drops; a rusty one only
// shakes (tilts 10 degrees and back, 0.2 s each way).
class Bolt : public stage::Component {
public:
    static void Describe(stage::Schema<Bolt>& s);

    static constexpr float SHAKE_DEGREES = 10.0f;
    static constexpr float SHAKE_SECONDS = 0.2f;
    static constexpr float TURN_SECONDS = 0.6f;
    static constexpr float FALL_SECONDS = 0.4f;
    static constexpr float FALL_DISTANCE = 2.5f;

    int GetNumber() const { return _number; }
    bool IsRusty() const { return _isRusty; }
    bool IsMoving() const { return _moving; }
    void SetColliderEnabled(bool enabled);
    bool IsColliderEnabled() const;

    void Shake(std::function<void()> done);
    void TurnOut(std::function<void()> done);

private:
    stage::Routine Shaking(std::function<void()> done);
    stage::Routine Turning(std::function<void()> done);

    // Configuration
    int _number = 0;
    bool _isRusty = false;

    // Run-time state
    bool _moving = false;
};

}  // namespace hog
