/*
 * Holds one flag that decides both the button's sprite and whether a press runs the wired
 * bindings. Awake turns it off, and SetCanClick is the one way to change it afterwards, which
 * keeps picture and behaviour in step.
 */
#include "game/minigames/bpm/DoneButton.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "game/minigames/Minigame.h"

namespace hog {

void DoneButton::Describe(stage::Schema<DoneButton>& s) {
    s.Field("_buttonSpriteRenderer", &DoneButton::_buttonSpriteRenderer);
    s.Field("_defaultSprite", &DoneButton::_defaultSprite);
    s.Field("_disabledButtonSprite", &DoneButton::_disabledButtonSprite);
    s.Field("OnButtonClicked", &DoneButton::OnButtonClicked);
    s.State("CanClick", &DoneButton::_canClick);
}

void DoneButton::Awake() { SetCanClick(false); }

void DoneButton::SetCanClick(bool canClick) {
    _canClick = canClick;
    // A renderer wired in the content comes before one on the button's own object. With no
    // renderer or sprite the picture stays as it was, but the flag still changes.
    stage::SpriteRenderer* renderer = _buttonSpriteRenderer.Get() ? _buttonSpriteRenderer.Get() : GetComponent<stage::SpriteRenderer>();
    const stage::AssetRef<stage::Sprite>& sprite = canClick ? _defaultSprite : _disabledButtonSprite;
    if (renderer && sprite.Get()) renderer->SetSprite(sprite.Get());
}

// A press leaves _canClick on; it takes a SetCanClick(false) to grey the button out again.
void DoneButton::OnPointerDown(const stage::Pointer&) {
    const Minigame* running = Minigame::Running();
    if (!_canClick || (running && !running->AcceptsInput())) return;
    // The bindings may close the list this button is on: run a copy.
    const std::vector<stage::Binding> bound = OnButtonClicked;
    for (const stage::Binding& binding : bound) binding.Invoke();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::DoneButton, "DoneButton")
