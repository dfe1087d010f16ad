/*
 * Moves the meter's needle with routines that wait for and cancel each other through two stored
 * handles. A press runs an up-move, a release queues a down-move that waits for it, and the
 * up-move's completion callback starts the measurement if the needle has reached TOP_ANGLE. The
 * measurement turns _canTouch off, moves the needle by itself and closes the dialog, which raises
 * OnMeasurementComplete. Init has to run before the meter is used again, because it alone turns
 * touch back on.
 */
#include "game/minigames/bpm/BPM.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/ScaleAnimation.h"
#include "game/minigames/bpm/PopUp.h"

namespace hog {

namespace {

// The smooth start and stop of a squeeze: 3t² − 2t³.
float Smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

void BPM::Describe(stage::Schema<BPM>& s) {
    s.Field("BPM_Tool", &BPM::BPM_Tool);
    s.Field("BPM_Arrow", &BPM::BPM_Arrow);
    s.Field("_greenLight", &BPM::_greenLight);
    s.Field("_scaleAnimation", &BPM::_scaleAnimation);
    s.Field("_audioSource", &BPM::_audioSource);
    s.Field("_pressure", &BPM::_pressure);
    s.Field("_pressureRealease", &BPM::_pressureRealease);
    s.Field("_hearthBeat", &BPM::_hearthBeat);
    s.Field("_bpmOpen", &BPM::_bpmOpen);
    s.State("_arrowRotationPerClick", &BPM::_arrowRotationPerClick);
    s.State("_canTouch", &BPM::_canTouch);
    s.State("_measuring", &BPM::_measuring);
}

void BPM::Awake() {
    _arrowRotationPerClick = ARROW_ROTATION_PER_CLICK;
    // The meter opens to the size it was laid out at.
    _fullScale = PopUp::FullScale(*GetObject());
}

// A rotation of 0 would compare as beyond TOP_ANGLE, so rest is mapped to 360 and angles run from
// just above 0 to 360. A missing arrow reads as rest too, so squeezing never starts a measurement
// without one.
float BPM::GetArrowAngle() const {
    const stage::Object* arrow = BPM_Arrow.Get();
    if (!arrow) return REST_ANGLE;
    const float angle = arrow->GetTransform().GetLocalRotation();
    return angle <= 0 ? REST_ANGLE : angle;
}

void BPM::SetArrowAngle(float angle) {
    stage::Object* arrow = BPM_Arrow.Get();
    if (!arrow) return;
    arrow->GetTransform().SetLocalRotation(angle >= REST_ANGLE ? 0 : angle);
}

bool BPM::IsLampOn() const { return _greenLight.Get() && _greenLight->IsActiveSelf(); }

// With no minigame running, _canTouch alone decides.
bool BPM::InputAllowed() const {
    const Minigame* running = Minigame::Running();
    return _canTouch && (!running || running->AcceptsInput());
}

void BPM::OpenDialog() {
    GetObject()->SetActive(true);
    Init();
    PopUp::Open(*GetObject(), _scaleAnimation.Get(), _fullScale);
    // PlayClip would replace the source's clip, so the opening sound is left out while another is
    // playing.
    if (stage::AudioSource* source = _audioSource.Get(); !source || !source->IsPlaying()) PlayClip(_bpmOpen);
}

// Routines are stopped before the needle is reset, or a move still under way would write its own
// angle over the rest position. The lamp lit by the last measurement goes out here, not when the
// meter closes.
void BPM::Init() {
    StopAllRoutines();
    _moveArrowUp = {};
    _moveArrowDown = {};
    _measurement = {};
    _measuring = false;
    if (stage::Object* lamp = _greenLight.Get()) lamp->SetActive(false);
    SetArrowAngle(REST_ANGLE);
    _canTouch = true;
}

// The meter stays active until the shrink has ended. It is hidden before the callbacks run, so
// whatever OnMeasurementComplete opens appears with the meter already gone; onClosed comes last.
void BPM::CloseDialog(std::function<void()> onClosed) {
    stage::Ref<BPM> self(this);
    auto closed = [self, onClosed = std::move(onClosed)] {
        BPM* meter = self.Get();
        if (!meter) return;
        meter->_measuring = false;
        meter->GetObject()->SetActive(false);
        if (meter->OnMeasurementComplete) meter->OnMeasurementComplete();
        if (onClosed) onClosed();
    };
    PopUp::Close(*GetObject(), _scaleAnimation.Get(), std::move(closed));
}

void BPM::PlayClip(const stage::AssetRef<stage::AudioClip>& clip) {
    stage::AudioSource* source = _audioSource.Get();
    if (!source || !clip.Get()) return;
    source->SetClip(clip.Get());
    Minigame::PlaySound(_audioSource);
}

void BPM::OnPointerDown(const stage::Pointer&) {
    if (!InputAllowed()) return;
    // A squeeze holds the air: the leak stops, and a squeeze still under way gives way to this one.
    if (stage::RoutineScheduler::IsRunning(_moveArrowDown)) StopRoutine(_moveArrowDown);
    // A stopped up-move never reaches its callback, so only the latest squeeze can start the
    // measurement.
    if (stage::RoutineScheduler::IsRunning(_moveArrowUp)) StopRoutine(_moveArrowUp);
    // The step counts from where the needle is now, not from the target of an interrupted squeeze.
    // From rest it is 360 - 31.5 = 328.5; eight full steps without any leak make 252 degrees and
    // land on 108, where the clamp holds.
    const float target = std::clamp(GetArrowAngle() + _arrowRotationPerClick, TOP_ANGLE, REST_ANGLE);
    stage::Ref<BPM> self(this);
    MoveArrowUp(target, PUMP_SECONDS, [self] {
        BPM* meter = self.Get();
        if (meter && meter->GetArrowAngle() <= TOP_ANGLE) meter->StartMessurement();
    });
    PlayClip(_pressure);
    if (stage::SkeletonAnimation* bulb = BPM_Tool.Get()) bulb->SetAnimation(0, BPMAnimName, false);
}

void BPM::OnPointerUp(const stage::Pointer&) {
    // During the measurement a release must do nothing, since MoveArrowDown would stop the very
    // move the measurement is waiting for.
    if (!_canTouch) return;
    const float angle = GetArrowAngle();
    MoveArrowDown(REST_ANGLE, std::fabs(REST_ANGLE - angle) / LEAK_DEGREES_PER_SECOND);
}

// Unlike MoveArrowDown, this does not stop an earlier move of its kind: the caller does that
// first, as OnPointerDown does.
stage::RoutineHandle BPM::MoveArrowUp(float targetAngle, float seconds, std::function<void()> onDone) {
    _moveArrowUp = StartRoutine(ArrowUp(targetAngle, seconds, std::move(onDone)));
    return _moveArrowUp;
}

stage::RoutineHandle BPM::MoveArrowDown(float targetAngle, float seconds, std::function<void()> onDone) {
    if (stage::RoutineScheduler::IsRunning(_moveArrowDown)) StopRoutine(_moveArrowDown);
    _moveArrowDown = StartRoutine(ArrowDown(targetAngle, seconds, std::move(onDone)));
    return _moveArrowDown;
}

stage::Routine BPM::ArrowUp(float targetAngle, float seconds, std::function<void()> onDone) {
    const float from = GetArrowAngle();
    for (float elapsed = 0; elapsed < seconds; elapsed += stage::Time::DeltaTime()) {
        // A quarter of the way through the time, Smooth gives 0.156, so a squeeze from 360 to
        // 328.5 has only reached about 355.
        SetArrowAngle(stage::Mathf::Lerp(from, targetAngle, Smooth(elapsed / seconds)));
        co_await stage::NextFrame();
    }
    // The last frame of the loop falls short of the target, and the callback's test against
    // TOP_ANGLE needs the full step. This also covers a duration of 0, which skips the loop and
    // its division.
    SetArrowAngle(targetAngle);
    // The handle is this routine's until it ends: a down-move waiting on it may go on now.
    _moveArrowUp = {};
    if (onDone) onDone();
}

stage::Routine BPM::ArrowDown(float targetAngle, float seconds, std::function<void()> onDone) {
    // The air leaks only once the squeeze is over.
    while (stage::RoutineScheduler::IsRunning(_moveArrowUp)) co_await stage::NextFrame();
    // Measurement turns _canTouch off before its own moves, so the release sound is not repeated
    // at each of its steps.
    if (_canTouch) PlayClip(_pressureRealease);
    // Read after the wait, so the descent begins where the squeeze ended.
    const float from = GetArrowAngle();
    for (float elapsed = 0; elapsed < seconds; elapsed += stage::Time::DeltaTime()) {
        SetArrowAngle(stage::Mathf::Lerp(from, targetAngle, elapsed / seconds));
        co_await stage::NextFrame();
    }
    SetArrowAngle(targetAngle);
    if (onDone) onDone();
}

void BPM::StartMessurement() {
    if (_measuring) return;
    _measurement = StartRoutine(Measurement());
}

stage::Routine BPM::Measurement() {
    _measuring = true;
    // The leak queued by releasing the bulb may still be waiting for the squeeze to end; it must
    // not pull the needle to rest now.
    if (stage::RoutineScheduler::IsRunning(_moveArrowDown)) StopRoutine(_moveArrowDown);
    if (stage::Object* lamp = _greenLight.Get()) lamp->SetActive(true);
    _canTouch = false;
    PlayClip(_pressureRealease);
    co_await MoveArrowDown(START_ANGLE, START_SECONDS);
    const float s = GetArrowAngle();
    for (int k = 1; k <= STEPS; ++k) {
        if (k > 1) co_await ShakeArrow();
        // Targets are counted from s, not from the current angle, so the pulses' small offsets do
        // not add up. With s at 180 the steps end at about 191.7, 203.3, 215, 226.7, 238.3 and
        // 250.
        co_await MoveArrowDown(s + float(k) / STEPS * (LAST_BEAT_ANGLE - s), STEP_SECONDS);
        co_await stage::Wait(STEP_PAUSE);
    }
    co_await ShakeArrow();
    co_await MoveArrowDown(REST_ANGLE, BACK_TO_REST_SECONDS);
    CloseDialog();
}

stage::RoutineHandle BPM::ShakeArrow(std::function<void()> onDone) { return StartRoutine(Shake(std::move(onDone))); }

// Each pulse climbs 1.5 degrees in 0.2 seconds and the next one snaps back to the start. The
// needle is left at start + 1.5, and the move that follows sets off from there.
stage::Routine BPM::Shake(std::function<void()> onDone) {
    PlayClip(_hearthBeat);
    const float start = GetArrowAngle();
    for (int pulse = 0; pulse < PULSES; ++pulse) {
        SetArrowAngle(start);
        for (float elapsed = 0; elapsed < PULSE_SECONDS; elapsed += stage::Time::DeltaTime()) {
            SetArrowAngle(start + PULSE_DEGREES * elapsed / PULSE_SECONDS);
            co_await stage::NextFrame();
        }
        SetArrowAngle(start + PULSE_DEGREES);
    }
    if (onDone) onDone();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::BPM, "BPM")
