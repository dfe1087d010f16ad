/*
 * Keeps the chosen slot of each kind and turns a press on Done into a yes or no. Slots report to
 * RegisterClick, which wakes the button once both kinds are chosen; RegisterResults then compares
 * the pair and raises OnSelectionComplete. Closing is left to whoever receives that result. Init
 * clears slots, choices and button together, on opening and again after closing.
 */
#include "game/minigames/bpm/PaperList.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "game/minigames/ScaleAnimation.h"
#include "game/minigames/bpm/DoneButton.h"
#include "game/minigames/bpm/ListSlot.h"
#include "game/minigames/bpm/PopUp.h"

namespace hog {

void PaperList::Describe(stage::Schema<PaperList>& s) {
    s.Field("_slots", &PaperList::_slots);
    s.Field("_scaleAnimation", &PaperList::_scaleAnimation);
    s.Field("_doneButton", &PaperList::_doneButton);
    s.State("_topValue", &PaperList::_topValue);
    s.State("_bottomValue", &PaperList::_bottomValue);
    s.Method("RegisterResults", &PaperList::RegisterResults);
}

void PaperList::Awake() {
    _fullScale = PopUp::FullScale(*GetObject());
    stage::Ref<PaperList> self(this);
    for (const auto& ref : _slots) {
        if (ListSlot* slot = ref.Get()) {
            slot->OnSlotClicked = [self](ListSlot& clicked) {
                if (PaperList* list = self.Get()) list->RegisterClick(clicked);
            };
        }
    }
}

void PaperList::OpenDialog() {
    GetObject()->SetActive(true);
    Init();
    PopUp::Open(*GetObject(), _scaleAnimation.Get(), _fullScale);
}

void PaperList::Init() {
    for (const auto& ref : _slots) {
        if (ListSlot* slot = ref.Get()) slot->SetTicked(false);
    }
    _topValue = nullptr;
    _bottomValue = nullptr;
    // A list opened again starts with nothing ticked, so Done waits again.
    if (DoneButton* done = _doneButton.Get()) done->SetCanClick(false);
}

void PaperList::RegisterClick(ListSlot& slot) {
    // A reference to the member itself, so the assignment below updates the right one of the two.
    stage::Ref<ListSlot>& kind = slot.IsBottomValue() ? _bottomValue : _topValue;
    // The slot just pressed is already ticked; without the second test, a slot reporting twice in
    // a row would be unticked by its own press.
    if (ListSlot* previous = kind.Get(); previous && previous != &slot) previous->SetTicked(false);
    kind = stage::Ref<ListSlot>(&slot);
    // Replacing a choice never empties it, so the button stays awake while the player changes
    // values.
    if (_topValue.Get() && _bottomValue.Get()) {
        if (DoneButton* done = _doneButton.Get()) done->SetCanClick(true);
    }
}

void PaperList::RegisterResults() {
    const ListSlot* top = _topValue.Get();
    const ListSlot* bottom = _bottomValue.Get();
    if (!top || !bottom) return;
    // Both must match: 160 with 100 gives true, while 160 with any other lower value gives false.
    const bool done = bottom->GetValue() == RIGHT_BOTTOM_VALUE && top->GetValue() == RIGHT_TOP_VALUE;
    if (OnSelectionComplete) OnSelectionComplete(done);
}

void PaperList::CloseDialog(std::function<void()> onClosed) {
    stage::Ref<PaperList> self(this);
    // Init runs while the list is still active, then the list is hidden, and onClosed comes last
    // so that it may open another dialog.
    auto closed = [self, onClosed = std::move(onClosed)] {
        PaperList* list = self.Get();
        if (!list) return;
        list->Init();
        list->GetObject()->SetActive(false);
        if (onClosed) onClosed();
    };
    PopUp::Close(*GetObject(), _scaleAnimation.Get(), std::move(closed));
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::PaperList, "PaperList")
