/*
 * Runs the suitcase lock from a press on a pin to the hand-over of the prize. A press marks the
 * lock busy and sends the key off; the key calls back PushNumber, which starts the pin's own
 * movement, and the number then comes back through Pushed to be judged by LockOrder. The busy flag
 * set at the press holds until Pushed, or until PushNumber finds no pin to move. Completed is
 * shared by the last right pin and by the callback given to BeginMinigame, and it ends in a
 * routine that waits before the prize is handed over.
 */
#include "game/minigames/suitcase/LockerRightOrderController.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "game/minigames/suitcase/LockElementAnim.h"
#include "game/minigames/suitcase/MasterKeyAnim.h"

namespace hog {

namespace {

void SetShown(stage::Object* o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

void LockerRightOrderController::Describe(stage::Schema<LockerRightOrderController>& s) {
    s.Field("_graphicConversation", &LockerRightOrderController::_graphicConversation);
    s.Field("_lockElements", &LockerRightOrderController::_lockElements);
    s.Field("_masterKey", &LockerRightOrderController::_masterKey);
    s.Field("_openedSuitcase", &LockerRightOrderController::_openedSuitcase);
    s.Field("_closedSuitcase", &LockerRightOrderController::_closedSuitcase);
    s.Field("_clueThatNeedToFind", &LockerRightOrderController::_clueThatNeedToFind);
    s.Field("IlkasImage", &LockerRightOrderController::IlkasImage);
    s.Field("IlkasSprite", &LockerRightOrderController::IlkasSprite);
    s.Field("_minigame", &LockerRightOrderController::_minigame);
    s.Field("_clickSound", &LockerRightOrderController::_clickSound);
    s.Field("_wrongOrderSound", &LockerRightOrderController::_wrongOrderSound);
    s.Field("_winSound", &LockerRightOrderController::_winSound);
    s.State("_wrongAttempts", &LockerRightOrderController::_wrongAttempts);
    s.Method("Completed", &LockerRightOrderController::Completed);
}

void LockerRightOrderController::Start() {
    if (stage::SpriteRenderer* image = IlkasImage.Get()) {
        if (auto sprite = IlkasSprite.Get()) image->SetSprite(sprite);
    }
    // The callback holds a handle instead of a bare this and asks it again when called, so it does
    // nothing once the lock is gone.
    stage::Ref<LockerRightOrderController> self(this);
    BeginMinigame([self] {
        if (LockerRightOrderController* lock = self.Get()) lock->Completed();
    });
}

LockElementAnim* LockerRightOrderController::GetPin(int number) const {
    // Pins count from 1 and the list from 0, so pin 5 is entry 4. The entry's own number is not
    // compared, so the list has to be kept in pin order.
    if (number < 1 || size_t(number) > _lockElements.size()) return nullptr;
    stage::Object* o = _lockElements[size_t(number - 1)].Get();
    return o ? o->GetComponent<LockElementAnim>() : nullptr;
}

void LockerRightOrderController::PinPressed(LockElementAnim& pin) {
    // One pin at a time: the key is busy from the press until the pin has reported.
    if (!AcceptsInput() || pin.IsPushed() || pin.IsAnimating()) return;
    MasterKeyAnim* key = _masterKey.Get() ? _masterKey->GetComponent<MasterKeyAnim>() : nullptr;
    // Busy goes up before the key or the pin is asked, because PushNumber may take it down again
    // at once when no pin has this number. Set afterwards, it would stay up with nothing left to
    // clear it.
    SetBusy(true);
    if (!key || !key->Move(pin.GetNumber())) {
        // A lock drawn without its key still works: the pin goes in by itself.
        PushNumber(pin.GetNumber());
    }
}

void LockerRightOrderController::PushNumber(int number) {
    if (IsCompleted()) return;
    if (LockElementAnim* pin = GetPin(number)) {
        pin->StartPushAnimation();
    } else {
        SetBusy(false);
    }
}

void LockerRightOrderController::Pushed(int number) {
    if (IsCompleted()) return;
    // Cleared before the judging, since Completed raises it again for the ending and a later clear
    // would undo that.
    SetBusy(false);
    PlaySound(_clickSound);
    switch (_order.Push(number)) {
        case LockOrder::Result::Completed:
            Completed();
            return;
        case LockOrder::Result::Wrong:
            ++_wrongAttempts;
            PlaySound(_wrongOrderSound);
            ShowMessageConversation(wrongOrderTextID, _graphicConversation.Get());
            // LockOrder has already released its own pins inside Push; this brings the drawn pins
            // back in line with it, the one just pushed included. Numbers without a pin are
            // skipped.
            for (int pin = 1; pin <= LockOrder::PIN_COUNT; ++pin) {
                if (LockElementAnim* element = GetPin(pin)) element->ResetState();
            }
            return;
        case LockOrder::Result::Right:
        case LockOrder::Result::Ignored:
            return;
    }
}

void LockerRightOrderController::Completed() {
    // Everything below runs only when BeginCompletion agrees; a refused call changes nothing.
    if (!BeginCompletion()) return;
    SetBusy(true);
    // A skip may land while the key is on its way: it goes home and no pin reports any more.
    if (MasterKeyAnim* key = _masterKey.Get() ? _masterKey->GetComponent<MasterKeyAnim>() : nullptr) key->StopMoving();
    PlaySound(_winSound);
    stage::Object* clue = _clueThatNeedToFind.Get();
    ShowPrizeAsClue(clue);
    SetShown(_closedSuitcase.Get(), false);
    SetShown(_openedSuitcase.Get(), true);
    ToolWordIsAvailable();
    EndMinigame();
    // The suitcase answers at once: nothing waits for a conversation here.
    HideConversationPanel();
    StartRoutine(HandOver());
}

stage::Routine LockerRightOrderController::HandOver() {
    // The open suitcase shows what it held before the sachet goes to the panel.
    co_await stage::Wait(OPEN_SECONDS);
    // Without a configured minigame object, the lock's own object stands in as the root.
    HandOverPrize(_minigame.Get() ? _minigame.Get() : GetObject(), _clueThatNeedToFind.Get());
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::LockerRightOrderController, "LockerRightOrderController")
