/*
 * Turns a knob to face the pointer during a drag and keeps the size of the last step. Each
 * accepted drag event sets the angle, derives the wrapped step from the previous angle and then
 * calls OnRollerSpin, so a listener reads the new step. A release clears the step before
 * OnRollerMouseUp is called.
 */
#include "game/minigames/radio/RollerSpinAnimation.h"

#include <cmath>

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "game/minigames/Minigame.h"

namespace hog {

void RollerSpinAnimation::Describe(stage::Schema<RollerSpinAnimation>& s) {
    s.State("_currentRotation", &RollerSpinAnimation::_currentRotation);
    s.State("_initialRotation", &RollerSpinAnimation::_initialRotation);
    s.State("_rotationDelta", &RollerSpinAnimation::_rotationDelta);
    s.State("_isRolling", &RollerSpinAnimation::_isRolling);
}

// From 170 to -170, fmod leaves -340 and adding 360 gives 20: the short way across the seam.
float RollerSpinAnimation::WrapDelta(float from, float to) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta < 0) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

void RollerSpinAnimation::Start() {
    _currentRotation = GetTransform().GetLocalRotation();
    _initialRotation = _currentRotation;
}

void RollerSpinAnimation::OnPointerDrag(const stage::Pointer& pointer) {
    if (BlockTouches) return;
    _isRolling = true;
    const stage::Vec3 centre = GetTransform().GetPosition();
    const stage::Vec3 at = Minigame::PointerWorld(pointer);
    // On the centre the pointer has no direction, so the event is dropped without a callback.
    if (std::abs(at.x - centre.x) < 1e-5f && std::abs(at.y - centre.y) < 1e-5f) return;
    // atan2 counts from the x axis; taking off 90 makes a pointer straight above the centre give
    // 0.
    const float angle = std::atan2(at.y - centre.y, at.x - centre.x) * 180.0f / 3.14159265f - 90.0f;
    GetTransform().SetLocalRotation(angle);
    _rotationDelta = WrapDelta(_currentRotation, angle);
    _currentRotation = angle;
    if (OnRollerSpin) OnRollerSpin();
}

void RollerSpinAnimation::OnPointerUp(const stage::Pointer&) {
    // Also while blocked: a knob let go during a conversation must not stay rolling.
    Reset();
    if (OnRollerMouseUp) OnRollerMouseUp();
}

void RollerSpinAnimation::Reset() {
    _initialRotation = _currentRotation;
    // The release must not turn the dial again by the last step.
    _rotationDelta = 0;
    _isRolling = false;
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::RollerSpinAnimation, "RollerSpinAnimation")
