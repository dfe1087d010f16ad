#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "game/minigames/radio/Wave.h"

namespace stage {
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// A band button of the radio: one is down at a time. A press lets the pressed one spring back
// and sinks this one; the AM button presses itself as the radio comes on.
class RadioButton : public stage::Component {
public:
    static void Describe(stage::Schema<RadioButton>& s);

    static constexpr float PRESS_DEPTH = 0.1f;

    // Shared by the buttons of the radio.
    static inline stage::Ref<RadioButton> PressedButton;
    static inline bool SelectionBlocked = false;
    static inline std::function<void()> OnButtonClick;
    static inline std::function<void()> OnButtonRealease;

    WaveNames GetWave() const { return _buttonWave; }
    bool IsPressed() const { return _isPressed; }
    // Sinks the button unless it is down already or the buttons are blocked.
    void Press();
    void RelaseButton();

protected:
    void Start() override;
    void OnPointerDown(const stage::Pointer& pointer) override;

private:
    stage::Routine PressOnNextFrame();

    // Configuration
    WaveNames _buttonWave = WaveNames::AM;

    // Run-time state
    bool _isPressed = false;
    stage::Vec3 _initialPosition;
};

}  // namespace hog
