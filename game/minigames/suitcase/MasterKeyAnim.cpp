/*
 * Moves the master key through one round trip per pin: out to the pin's point, a small turn, the
 * call to the lock, the turn back and the way home. Move starts the trip as a routine and
 * StopMoving cuts it short. Both rely on the rest position and rotation that Awake records, so
 * Awake has to run before either.
 */
#include "game/minigames/suitcase/MasterKeyAnim.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/minigames/suitcase/LockerRightOrderController.h"

namespace hog {

void MasterKeyAnim::Describe(stage::Schema<MasterKeyAnim>& s) {
    s.Field("_elementsPoints", &MasterKeyAnim::_elementsPoints);
    s.State("_startPosition", &MasterKeyAnim::_startPosition);
}

void MasterKeyAnim::Awake() {
    _startPosition = GetTransform().GetPosition();
    _startRotation = GetTransform().GetLocalRotation();
}

void MasterKeyAnim::Turn(float degrees) { GetTransform().SetLocalRotation(_startRotation + degrees); }

bool MasterKeyAnim::Move(int number) {
    if (number < 1 || size_t(number) > _elementsPoints.size()) return false;
    const stage::Object* point = _elementsPoints[size_t(number - 1)].Get();
    if (!point) return false;
    // The old trip is stopped first, or two routines would set the key's position in the same
    // frames.
    StopRoutine(_move);
    _moving = true;
    _move = StartRoutine(MoveTo(number, point->GetTransform().GetPosition()));
    return true;
}

// Stopping the routine skips its last lines, so the flag, position and rotation are put back here.
void MasterKeyAnim::StopMoving() {
    StopRoutine(_move);
    _moving = false;
    GetTransform().SetPosition(_startPosition);
    Turn(0);
}

stage::Routine MasterKeyAnim::MoveTo(int number, stage::Vec3 target) {
    // The key keeps its own depth and takes only x and y from the point.
    target.z = _startPosition.z;
    for (float elapsed = 0; elapsed < TRAVEL_SECONDS; elapsed += stage::Time::DeltaTime()) {
        GetTransform().SetPosition(stage::Mathf::Lerp(_startPosition, target, elapsed / TRAVEL_SECONDS));
        co_await stage::NextFrame();
    }
    GetTransform().SetPosition(target);
    co_await stage::NextFrame();
    for (float elapsed = 0; elapsed < TURN_SECONDS; elapsed += stage::Time::DeltaTime()) {
        Turn(TURN_DEGREES * elapsed / TURN_SECONDS);
        co_await stage::NextFrame();
    }
    // The loop ends before the full angle is drawn, so it is set exactly here. The lock is told
    // next, so the pin starts while the key turns back.
    Turn(TURN_DEGREES);
    for (stage::Object* o = GetObject()->GetParent(); o; o = o->GetParent()) {
        if (auto* lock = o->GetComponent<LockerRightOrderController>()) {
            lock->PushNumber(number);
            break;
        }
    }
    for (float elapsed = 0; elapsed < TURN_SECONDS; elapsed += stage::Time::DeltaTime()) {
        // Halfway, at 0.1 of 0.2 seconds, this gives 2.5 * (1 - 0.5) = 1.25 degrees.
        Turn(TURN_DEGREES * (1 - elapsed / TURN_SECONDS));
        co_await stage::NextFrame();
    }
    Turn(0);
    for (float elapsed = 0; elapsed < TRAVEL_SECONDS; elapsed += stage::Time::DeltaTime()) {
        GetTransform().SetPosition(stage::Mathf::Lerp(target, _startPosition, elapsed / TRAVEL_SECONDS));
        co_await stage::NextFrame();
    }
    GetTransform().SetPosition(_startPosition);
    _moving = false;
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::MasterKeyAnim, "MasterKeyAnim")
