#pragma once
#include <functional>
#include <memory>

#include "engine/assets/AssetRef.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "game/minigames/ScaleAnimation.h"

namespace stage {
class AudioSource;
class Object;
class SkeletonAnimation;
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The old pressure meter of the blood pressure reading. The bulb's collider is the meter's own:
// each squeeze turns the needle a step up the scale, the air leaks back at 10 degrees a second
// while the bulb is let go, and once the needle is at the top the measurement runs by itself:
// the needle sinks in steps, pulsing with each heartbeat, then the meter closes.
//
// The needle's angle about the view axis is 360 at rest (it reads back as 0) and smaller further
// up the scale, down to TOP_ANGLE.
class BPM : public stage::Component {
public:
    static void Describe(stage::Schema<BPM>& s);

    static constexpr float REST_ANGLE = 360;
    static constexpr float TOP_ANGLE = 108;
    static constexpr float ARROW_ROTATION_PER_CLICK = -31.5f;
    static constexpr float PUMP_SECONDS = 1.0f;
    static constexpr float LEAK_DEGREES_PER_SECOND = 10;
    // The measurement: down to START_ANGLE, then STEPS steps towards LAST_BEAT_ANGLE with a
    // heartbeat before every step but the first and one after the last, then back to rest.
    static constexpr float START_ANGLE = 180;
    static constexpr float START_SECONDS = 3;
    static constexpr int STEPS = 6;
    static constexpr float LAST_BEAT_ANGLE = 250;
    static constexpr float STEP_SECONDS = 1.2f;
    static constexpr float STEP_PAUSE = 1.2f;
    static constexpr float BACK_TO_REST_SECONDS = 1.5f;
    static constexpr int PULSES = 3;
    static constexpr float PULSE_DEGREES = 1.5f;
    static constexpr float PULSE_SECONDS = 0.2f;
    static constexpr const char* BPMAnimName = "squeezing";

    // Raised when the meter has closed after a measurement.
    std::function<void()> OnMeasurementComplete;

    void OpenDialog();
    void Init();
    void CloseDialog(std::function<void()> onClosed = {});
    stage::RoutineHandle MoveArrowUp(float targetAngle, float seconds, std::function<void()> onDone = {});
    stage::RoutineHandle MoveArrowDown(float targetAngle, float seconds, std::function<void()> onDone = {});
    void StartMessurement();
    stage::RoutineHandle ShakeArrow(std::function<void()> onDone = {});
    void PlayClip(const stage::AssetRef<stage::AudioClip>& clip);

    // The needle's angle, 360 at rest.
    float GetArrowAngle() const;
    bool CanTouch() const { return _canTouch; }
    bool IsMeasuring() const { return _measuring; }
    bool IsLampOn() const;

protected:
    void Awake() override;
    void OnPointerDown(const stage::Pointer& pointer) override;
    void OnPointerUp(const stage::Pointer& pointer) override;

private:
    stage::Routine ArrowUp(float targetAngle, float seconds, std::function<void()> onDone);
    stage::Routine ArrowDown(float targetAngle, float seconds, std::function<void()> onDone);
    stage::Routine Measurement();
    stage::Routine Shake(std::function<void()> onDone);
    void SetArrowAngle(float angle);
    bool InputAllowed() const;

    // Configuration
    stage::Ref<stage::SkeletonAnimation> BPM_Tool;
    stage::Ref<stage::Object> BPM_Arrow;
    stage::Ref<stage::Object> _greenLight;
    stage::Ref<ScaleAnimation> _scaleAnimation;
    stage::Ref<stage::AudioSource> _audioSource;
    stage::AssetRef<stage::AudioClip> _pressure;
    stage::AssetRef<stage::AudioClip> _pressureRealease;
    stage::AssetRef<stage::AudioClip> _hearthBeat;
    stage::AssetRef<stage::AudioClip> _bpmOpen;

    // Run-time state
    float _arrowRotationPerClick = 0;
    bool _canTouch = true;
    bool _measuring = false;
    stage::Vec3 _fullScale{1, 1, 1};
    stage::RoutineHandle _moveArrowUp;
    stage::RoutineHandle _moveArrowDown;
    stage::RoutineHandle _measurement;
};

}  // namespace hog
