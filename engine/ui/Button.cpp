/*
 * Turns pointer events into handler calls and a tint on a target graphic. Pointer down and up only
 * change the held flag and the tint; the click event is what reaches Press. Press itself does not
 * check interactability, so direct callers run the handlers even on a disabled control.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiGraphic.h"

namespace stage {

void Button::Describe(Schema<Button>& s) {
    s.Field("interactable", &Button::_interactable);
    s.Field("onClick", &Button::_onClick);
    s.Field("targetGraphic", &Button::_target);
    s.Field("pressedTint", &Button::_pressedTint);
    s.Field("disabledTint", &Button::_disabledTint);
    s.Method("Press", &Button::Press);
}

void Button::Awake() {
    if (!_target) _target = GetObject()->GetComponent<UiGraphic>();
}

void Button::OnDisable() {
    // Without this a button disabled while held would show the pressed tint when enabled again.
    _held = false;
    UpdateTint();
}

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) _held = false;
    UpdateTint();
}

bool Button::IsInteractableInHierarchy() const {
    return _interactable && GetObject() && CanvasGroup::InteractableAt(GetObject());
}

int Button::AddListener(Handler handler) {
    // Ids start at 1, so 0 tells the caller that an empty handler was not added.
    if (!handler) return 0;
    const int id = _nextId++;
    _listeners.push_back({id, std::move(handler), false});
    return id;
}

int Button::AddOneShotListener(Handler handler) {
    const int id = AddListener(std::move(handler));
    // A nonzero id means AddListener has just appended the entry, so it is the last one.
    if (id) _listeners.back().oneShot = true;
    return id;
}

void Button::RemoveListener(int id) {
    std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

void Button::Press() {
    // Copied: handlers may add or remove handlers, or destroy the button.
    const std::vector<Binding> bound = _onClick;
    const std::vector<Listener> listeners = _listeners;
    // Lets the loop notice that a handler destroyed the button.
    Ref<Button> self(this);
    // A binding whose target is gone says so in the log and the others still run.
    for (const Binding& b : bound) b.Invoke();
    for (const Listener& l : listeners) {
        Button* button = self.Get();
        if (!button) return;
        // A handler removed by an earlier one in this click does not run.
        const bool present = std::any_of(button->_listeners.begin(), button->_listeners.end(),
                                         [&](const Listener& x) { return x.id == l.id; });
        if (!present) continue;
        // Removed before it runs, so a handler that calls Press again is not run twice.
        if (l.oneShot) button->RemoveListener(l.id);
        l.handler();
    }
}

void Button::OnUiPointerDown(const UiPointerEvent&) {
    _held = IsInteractableInHierarchy();
    UpdateTint();
}

void Button::OnUiPointerUp(const UiPointerEvent&) {
    _held = false;
    UpdateTint();
}

void Button::OnUiPointerClick(const UiPointerEvent&) {
    // Checked again here, since the state may have changed after the pointer went down.
    if (IsInteractableInHierarchy()) Press();
}

void Button::UpdateTint() {
    UiGraphic* target = _target.Get();
    if (!target) return;
    // Looks at this button's own flag only; a canvas group that blocks input does not bring the
    // disabled tint.
    if (!_interactable) {
        target->SetStateTint(_disabledTint);
    } else {
        target->SetStateTint(_held ? _pressedTint : Color::White());
    }
}

UiGraphic* Button::GetTargetGraphic() const { return _target.Get(); }

void Button::SetTargetGraphic(UiGraphic* graphic) { _target = graphic; }

}  // namespace stage

STAGE_REGISTER_TYPE(stage::Button, "Button")
