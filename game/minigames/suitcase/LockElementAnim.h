#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace stage {
class Object;
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class LockerRightOrderController;

// One spring pin of the suitcase lock: a press sends the master key to it; the key's push drives
// the head in over its squeezed spring and, half a second later, tells the lock which pin went in.
class LockElementAnim : public stage::Component {
public:
    static void Describe(stage::Schema<LockElementAnim>& s);

    static constexpr float PUSH_SECONDS = 0.2f;
    static constexpr float PUSH_DISTANCE = 0.38f;
    static constexpr float SPRING_SQUEEZE = 0.885f;
    static constexpr float REPORT_DELAY = 0.5f;

    int GetNumber() const { return _number; }
    bool IsPushed() const { return _pushedState; }
    bool IsAnimating() const { return _animationStarted; }
    // Ignored while the pin is already moving.
    void StartPushAnimation();
    // Out again: head and spring where they started, pressable again.
    void ResetState();

protected:
    void Awake() override;
    void OnPointerDown(const stage::Pointer& pointer) override;

private:
    LockerRightOrderController* Controller() const;
    stage::Routine Push();
    void SetColliderEnabled(bool enabled);

    // Configuration
    stage::Ref<stage::Object> _spring;
    stage::Ref<stage::Object> _element;
    int _number = 0;

    // Run-time state
    bool _pushedState = false;
    stage::Vec3 _startPositionOfElement;
    stage::Vec3 _starScaleOfSpring{1, 1, 1};
    bool _animationStarted = false;
    stage::RoutineHandle _push;
};

}  // namespace hog
