/*
 * Makes the band buttons act as a group with at most one held down, tracked in the static
 * PressedButton. Pressing one releases the previous one first, so listeners get the release
 * callback before the click.
 */
#include "game/minigames/radio/RadioButton.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"

namespace hog {

void RadioButton::Describe(stage::Schema<RadioButton>& s) {
    s.Field("_buttonWave", &RadioButton::_buttonWave);
    s.State("_isPressed", &RadioButton::_isPressed);
    s.State("_initialPosition", &RadioButton::_initialPosition);
    s.Method("Press", &RadioButton::Press);
    s.Method("RelaseButton", &RadioButton::RelaseButton);
}

void RadioButton::Start() {
    _initialPosition = GetTransform().GetLocalPosition();
    // The AM button starts as the chosen band. The press waits a frame because the radio's click
    // handler searches bands that its own Start fills.
    if (_buttonWave == WaveNames::AM) StartRoutine(PressOnNextFrame());
}

stage::Routine RadioButton::PressOnNextFrame() {
    co_await stage::NextFrame();
    Press();
}

void RadioButton::OnPointerDown(const stage::Pointer&) { Press(); }

void RadioButton::Press() {
    if (_isPressed || SelectionBlocked) return;
    if (RadioButton* pressed = PressedButton.Get()) pressed->RelaseButton();
    GetTransform().SetLocalPosition(_initialPosition - stage::Vec3{0, PRESS_DEPTH, 0});
    _isPressed = true;
    PressedButton = stage::Ref<RadioButton>(this);
    if (OnButtonClick) OnButtonClick();
}

void RadioButton::RelaseButton() {
    GetTransform().SetLocalPosition(_initialPosition);
    _isPressed = false;
    // Cleared before the callback, so the radio's TuneWave sees no pressed band and stops the
    // notes.
    if (PressedButton.Get() == this) PressedButton = nullptr;
    if (OnButtonRealease) OnButtonRealease();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::RadioButton, "RadioButton")
STAGE_REGISTER_ENUM(hog::WaveNames, "WaveNames",
                    {{"AM", hog::WaveNames::AM}, {"FM", hog::WaveNames::FM}, {"RadioST", hog::WaveNames::RadioST}})
