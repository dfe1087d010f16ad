/*
 * Uses the active state of the check object as the tick itself, so there is no second flag to keep
 * in step. SetTicked never raises OnSlotClicked, which lets a listener untick slots without being
 * called back.
 */
#include "game/minigames/bpm/ListSlot.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "game/minigames/Minigame.h"

namespace hog {

void ListSlot::Describe(stage::Schema<ListSlot>& s) {
    s.Field("_check", &ListSlot::_check);
    s.Field("_value", &ListSlot::_value);
    s.Field("_isBottomValue", &ListSlot::_isBottomValue);
}

bool ListSlot::IsTicked() const { return _check.Get() && _check->IsActiveSelf(); }

void ListSlot::SetTicked(bool ticked) {
    if (stage::Object* check = _check.Get()) check->SetActive(ticked);
}

void ListSlot::OnPointerDown(const stage::Pointer&) {
    const Minigame* running = Minigame::Running();
    // A ticked slot ignores presses, so the player cannot untick it directly.
    if ((running && !running->AcceptsInput()) || IsTicked()) return;
    SetTicked(true);
    if (OnSlotClicked) OnSlotClicked(*this);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ListSlot, "ListSlot")
