#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace stage {
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// A knob of the radio: while dragged it turns to the pointer's angle around its centre and
// reports how far the last step turned it; its release is reported too.
class RollerSpinAnimation : public stage::Component {
public:
    static void Describe(stage::Schema<RollerSpinAnimation>& s);

    // Shared by the knobs: no knob turns while set.
    static inline bool BlockTouches = false;

    std::function<void()> OnRollerSpin;
    std::function<void()> OnRollerMouseUp;

    // Degrees turned by the last drag step, -180..180 (anticlockwise positive).
    float GetRotationDelta() const { return _rotationDelta; }
    bool IsRolling() const { return _isRolling; }
    float GetCurrentRotation() const { return _currentRotation; }
    // The knob rests where it is: no step pending, not rolling.
    void Reset();
    // The step between two angles, wrapped into -180..180.
    static float WrapDelta(float from, float to);

protected:
    void Start() override;
    void OnPointerDrag(const stage::Pointer& pointer) override;
    void OnPointerUp(const stage::Pointer& pointer) override;

private:
    // Run-time state
    float _currentRotation = 0;
    float _initialRotation = 0;
    float _rotationDelta = 0;
    bool _isRolling = false;
};

}  // namespace hog
