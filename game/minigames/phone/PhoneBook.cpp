/*
 * Shows one page of the book and animates the change to a neighbour. A press or a TurnPage call
 * picks the target, and the Turn routine folds, swaps and unfolds. The handle _turn blocks a
 * second turn while one runs, and _current changes only at the swap.
 */
#include "game/minigames/phone/PhoneBook.h"

#include <algorithm>

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Pointer.h"
#include "game/minigames/phone/Phone.h"

namespace hog {

void PhoneBook::Describe(stage::Schema<PhoneBook>& s) {
    s.Field("pages", &PhoneBook::pages);
    s.State("currentPage", &PhoneBook::_current);
    s.Method("TurnPage", &PhoneBook::TurnPage);
}

void PhoneBook::Start() { ShowOnly(_current); }

bool PhoneBook::IsTurning() const { return stage::RoutineScheduler::IsRunning(_turn); }

// Unset entries are skipped but keep their index, so page numbers stay the same.
void PhoneBook::ShowOnly(int page) {
    for (size_t i = 0; i < pages.size(); ++i) {
        if (stage::Object* o = pages[i].Get()) o->SetActive(int(i) == page);
    }
}

void PhoneBook::OnPointerDown(const stage::Pointer& pointer) {
    const stage::Vec3 world = Minigame::PointerWorld(pointer);
    // The book's own x position is the dividing line, and a press exactly on it turns forward.
    TurnPage(world.x >= GetObject()->GetTransform().GetPosition().x ? 1 : -1);
}

void PhoneBook::TurnPage(int step) {
    // Clamping makes a step past either end equal to the current page: with 3 pages, 2 + 1 gives 2
    // and nothing starts.
    const int next = std::clamp(_current + step, 0, int(pages.size()) - 1);
    if (next == _current || IsTurning() || !IsActiveAndEnabled()) return;
    _turn = StartRoutine(Turn(next));
}

stage::Routine PhoneBook::Turn(int next) {
    stage::Object* page = _current < int(pages.size()) ? pages[size_t(_current)].Get() : nullptr;
    const float half = TURN_SECONDS / 2;
    // The page folds to its spine, the next one unfolds from it.
    for (float t = 0; t < half; t += stage::Time::DeltaTime()) {
        if (page) page->GetTransform().SetLocalScale({1 - t / half, 1, 1});
        co_await stage::NextFrame();
    }
    // The hidden page gets its full width back, so it is whole when shown again. No frame passes
    // before ShowOnly hides it.
    if (page) page->GetTransform().SetLocalScale(1);
    _current = next;
    ShowOnly(_current);
    page = pages[size_t(_current)].Get();
    // The first pass sets the width to 0 before waiting, so the new page does not flash at full
    // size.
    for (float t = 0; t < half; t += stage::Time::DeltaTime()) {
        if (page) page->GetTransform().SetLocalScale({t / half, 1, 1});
        co_await stage::NextFrame();
    }
    if (page) page->GetTransform().SetLocalScale(1);
    for (stage::Object* o = GetObject()->GetParent(); o; o = o->GetParent()) {
        if (auto* phone = o->GetComponent<Phone>()) {
            phone->PageTurned();
            break;
        }
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::PhoneBook, "PhoneBook")
