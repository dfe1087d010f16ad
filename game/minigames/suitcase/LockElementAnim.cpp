/*
 * Animates one pin of the lock: its head moves, its spring is squeezed, and its number is
 * reported. A press only goes to the LockerRightOrderController above; the pin moves when
 * StartPushAnimation is called. Push plays the motion, waits a moment and reports through Pushed.
 * The pin then stays pushed, with its collider off, until ResetState restores the pose that Awake
 * recorded.
 */
#include "game/minigames/suitcase/LockElementAnim.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "game/minigames/suitcase/LockerRightOrderController.h"

namespace hog {

void LockElementAnim::Describe(stage::Schema<LockElementAnim>& s) {
    s.Field("_spring", &LockElementAnim::_spring);
    s.Field("_element", &LockElementAnim::_element);
    s.Field("_number", &LockElementAnim::_number);
    s.State("_pushedState", &LockElementAnim::_pushedState);
    s.State("_animationStarted", &LockElementAnim::_animationStarted);
}

// The rest pose is taken once, before any push. Push starts from it and ResetState returns to it,
// so repeated tries cannot make the pin drift.
void LockElementAnim::Awake() {
    if (stage::Object* element = _element.Get()) _startPositionOfElement = element->GetTransform().GetLocalPosition();
    if (stage::Object* spring = _spring.Get()) _starScaleOfSpring = spring->GetTransform().GetLocalScale();
}

LockerRightOrderController* LockElementAnim::Controller() const {
    for (stage::Object* o = GetObject()->GetParent(); o; o = o->GetParent()) {
        if (auto* lock = o->GetComponent<LockerRightOrderController>()) return lock;
    }
    return nullptr;
}

void LockElementAnim::SetColliderEnabled(bool enabled) {
    if (auto* collider = GetComponent<stage::Collider2D>()) collider->SetEnabled(enabled);
}

void LockElementAnim::OnPointerDown(const stage::Pointer&) {
    if (LockerRightOrderController* lock = Controller()) lock->PinPressed(*this);
}

void LockElementAnim::StartPushAnimation() {
    // Covers the motion and the delay after it, so a second call cannot start a rival routine on
    // the same objects.
    if (_animationStarted) return;
    _pushedState = true;
    SetColliderEnabled(false);
    _animationStarted = true;
    _push = StartRoutine(Push());
}

stage::Routine LockElementAnim::Push() {
    const stage::Vec3 headFrom = _startPositionOfElement;
    const stage::Vec3 headTo = headFrom + stage::Vec3{0, PUSH_DISTANCE, 0};
    // This is an absolute scale, not a factor on the spring's rest scale.
    const stage::Vec3 springTo{1, SPRING_SQUEEZE, 1};
    for (float elapsed = 0; elapsed < PUSH_SECONDS; elapsed += stage::Time::DeltaTime()) {
        const float t = elapsed / PUSH_SECONDS;
        if (stage::Object* head = _element.Get()) head->GetTransform().SetLocalPosition(stage::Mathf::Lerp(headFrom, headTo, t));
        if (stage::Object* spring = _spring.Get()) spring->GetTransform().SetLocalScale(stage::Mathf::Lerp(_starScaleOfSpring, springTo, t));
        co_await stage::NextFrame();
    }
    // The loop stops short of t = 1, so the end pose is set outright.
    if (stage::Object* head = _element.Get()) head->GetTransform().SetLocalPosition(headTo);
    if (stage::Object* spring = _spring.Get()) spring->GetTransform().SetLocalScale(springTo);
    co_await stage::Wait(REPORT_DELAY);
    // Cleared before the report, so the lock finds the pin no longer marked as moving when it is
    // told.
    _animationStarted = false;
    if (LockerRightOrderController* lock = Controller()) lock->Pushed(_number);
}

void LockElementAnim::ResetState() {
    // Stopped first: a push still running would move the parts again on its next frame and later
    // report its number.
    StopRoutine(_push);
    _animationStarted = false;
    _pushedState = false;
    if (stage::Object* head = _element.Get()) head->GetTransform().SetLocalPosition(_startPositionOfElement);
    if (stage::Object* spring = _spring.Get()) spring->GetTransform().SetLocalScale(_starScaleOfSpring);
    SetColliderEnabled(true);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::LockElementAnim, "LockElementAnim")
