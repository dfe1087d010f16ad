/*
 * Turns a press and release on one button into a choice on the conversation panel, with _pressed
 * carrying the state between pointer events.
 */
#include "game/story/ChoiceButton.h"

#include "engine/assets/TypeRegistry.h"
#include "game/story/GraphicConversation.h"

namespace hog {

void ChoiceButton::Describe(stage::Schema<ChoiceButton>& s) {
    s.Field("_panel", &ChoiceButton::_panel);
    s.Field("_version", &ChoiceButton::_version);
}

void ChoiceButton::OnPointerDown(const stage::Pointer&) { _pressed = true; }

void ChoiceButton::OnPointerExit(const stage::Pointer&) { _pressed = false; }

void ChoiceButton::OnPointerUp(const stage::Pointer&) {
    // Down, exit, up gives no click, since the exit cleared the flag.
    if (!_pressed) return;
    _pressed = false;
    GraphicConversation* panel = _panel.Get();
    if (!panel) return;
    // Only 2 selects the second answer; any other value selects the first.
    if (_version == 2) {
        panel->SecondVersionClicked();
    } else {
        panel->FirstVersionClicked();
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ChoiceButton, "ChoiceButton")
