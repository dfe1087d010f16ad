/*
 * Collects dialled digits in collectedNumber and judges them once there are as many as in
 * needToCallToNumber. StartAnimationForNumber takes a lock, isAnimationStarted together with
 * SetBusy, and starts Dial. Dial turns the disc there and back, then frees the lock, starts
 * WrongNumber or calls ShowRightNumberSequence. WrongNumber frees the lock after its dots, while
 * the winning path keeps it. A skip joins the winning path, which runs RightNumber, EndMinigame,
 * WriteAddress and HandOverPrize in that order.
 */
#include "game/minigames/phone/Phone.h"

#include <cmath>

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/WorldText.h"

namespace hog {

namespace {

void SetShown(stage::Object* o, bool shown) {
    if (o) o->SetActive(shown);
}

// The dial's angle about the view axis, in [0, 360).
float Wrap(float degrees) {
    const float r = std::fmod(degrees, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

}  // namespace

void Phone::Describe(stage::Schema<Phone>& s) {
    s.Field("_graphicConversation", &Phone::_graphicConversation);
    s.Field("numbersPanel", &Phone::numbersPanel);
    s.Field("zoomedNumbersPanel", &Phone::zoomedNumbersPanel);
    s.Field("intersectionCollider", &Phone::intersectionCollider);
    s.Field("rotatePhonePart", &Phone::rotatePhonePart);
    s.Field("numberText", &Phone::numberText);
    s.Field("address", &Phone::address);
    s.Field("addressAnim", &Phone::addressAnim);
    s.Field("book", &Phone::book);
    s.Field("_minigame", &Phone::_minigame);
    s.Field("_bookPageTurnSound", &Phone::_bookPageTurnSound);
    s.Field("_circledDragSound", &Phone::_circledDragSound);
    s.Field("_wrongNumberSound", &Phone::_wrongNumberSound);
    s.Field("_rightNumberSound", &Phone::_rightNumberSound);
    s.Field("_addressWritingSound", &Phone::_addressWritingSound);
    s.State("collectedNumber", &Phone::collectedNumber);
    s.State("wrongAttemptsCount", &Phone::wrongAttemptsCount);
    s.State("isAnimationStarted", &Phone::isAnimationStarted);
    s.Method("PageTurned", &Phone::PageTurned);
    s.Method("SkipMinigame", &Phone::SkipMinigame);
}

void Phone::Start() {
    // One finger dials: a second touch would press a second hole.
    _multiTouchBefore = stage::Input::MultiTouchEnabled();
    stage::Input::SetMultiTouchEnabled(false);
    stage::Ref<Phone> self(this);
    BeginMinigame([self] {
        if (Phone* phone = self.Get()) phone->SkipMinigame();
    });
}

void Phone::OnDestroy() {
    // _multiTouchBefore holds the real setting only after Start has read it; before that it is
    // just the default.
    if (IsStarted()) stage::Input::SetMultiTouchEnabled(_multiTouchBefore);
    Minigame::OnDestroy();
}

void Phone::ShowNumber(const std::string& text) {
    if (stage::WorldText* display = numberText.Get()) display->SetText(text);
}

void Phone::PageTurned() { PlaySound(_bookPageTurnSound); }

void Phone::StartAnimationForNumber(int number, stage::Collider2D* holeCollider) {
    // The range check keeps '0' + number a digit character, and it also turns away a hole whose
    // number was left at -1.
    if (isAnimationStarted || !AcceptsInput() || number < 0 || number > 9) return;
    isAnimationStarted = true;
    SetBusy(true);
    // Added before the turn, so Dial shows the new digit at once: "4" and then 3 gives "43".
    collectedNumber += char('0' + number);
    _dial = StartRoutine(Dial(stage::Ref<stage::Collider2D>(holeCollider)));
}

// One full press: forward turn, return, then the verdict. The references are looked up again after
// waits, and the timing runs on even without a dial object.
stage::Routine Phone::Dial(stage::Ref<stage::Collider2D> hole) {
    ShowNumber(collectedNumber);
    PlaySound(_circledDragSound);
    stage::Ref<stage::Object> dial = rotatePhonePart;
    const float s = dial.Get() ? dial->GetTransform().GetLocalRotation() : 0.0f;
    // A full turn downwards at constant speed. From 0, after 0.5 of the 1.5 seconds, the angle is
    // -120, stored as 240.
    const float end = s - 360;
    // Forward, clockwise, until the pressed hole reaches the finger stop (or the time is up).
    float elapsed = 0;
    while (elapsed < FORWARD_LIMIT) {
        const float t = std::min(elapsed / FORWARD_LIMIT, 1.0f);
        if (dial.Get()) dial->GetTransform().SetLocalRotation(Wrap(s + (end - s) * t));
        const stage::Collider2D* h = hole.Get();
        const stage::Collider2D* stop = intersectionCollider.Get();
        // Tested before the wait, so a hole already touching the stop leaves elapsed at 0.
        if (h && stop && h->GetBounds().Intersects(stop->GetBounds())) break;
        co_await stage::NextFrame();
        elapsed += stage::Time::DeltaTime();
    }
    // Back to rest, as long as the way forward took.
    const float forward = std::min(elapsed, FORWARD_LIMIT);
    const float r = dial.Get() ? dial->GetTransform().GetLocalRotation() : 0.0f;
    // The angle climbs to 360, not down to 0, which reverses the forward turn: 240 passes 300
    // halfway. With forward at 0 the loop is skipped, so there is no division by zero.
    for (float back = 0; back < forward; back += stage::Time::DeltaTime()) {
        if (dial.Get()) dial->GetTransform().SetLocalRotation(Wrap(r + (360 - r) * (back / forward)));
        co_await stage::NextFrame();
    }
    // The loop stops short of the full ratio, so the rest angle is set exactly.
    if (dial.Get()) dial->GetTransform().SetLocalRotation(0);
    const std::string number = needToCallToNumber;
    // Only a full-length number can be wrong: "4356" fails here, while "43" falls to the last
    // branch and waits for more digits.
    if (collectedNumber.size() == number.size() && collectedNumber != number) {
        StartRoutine(WrongNumber());
    } else if (collectedNumber == number) {
        ShowRightNumberSequence();
    } else {
        ShowNumber(collectedNumber);
        isAnimationStarted = false;
        SetBusy(false);
    }
}

stage::Routine Phone::Dots() {
    ShowNumber("");
    std::string dots;
    for (int i = 0; i < DOTS; ++i) {
        dots += '.';
        ShowNumber(dots);
        co_await stage::Wait(DOT_INTERVAL);
    }
}

// The lock taken by the last press is held through the busy signal, so no digit can join the
// rejected number before it is cleared.
stage::Routine Phone::WrongNumber() {
    ShowNumber(collectedNumber);
    co_await stage::Wait(RESULT_PAUSE);
    PlaySound(_wrongNumberSound);
    co_await Dots();
    isAnimationStarted = false;
    SetBusy(false);
    collectedNumber.clear();
    ShowNumber("");
    // The count before this failure picks the text: 0 and 1 give the first message, 2 and up the
    // other.
    const int before = wrongAttemptsCount++;
    ShowMessageConversation(before <= 1 ? wrongNumberTextID : severalWrongNumberTextID, _graphicConversation.Get());
}

void Phone::SkipMinigame() {
    if (IsCompleted()) return;
    // A skip in the middle of a turn: the dial goes back to rest at once.
    if (stage::RoutineScheduler::IsRunning(_dial)) StopRoutine(_dial);
    // Must come before ShowRightNumberSequence, or RightNumber would be stopped too. It also ends
    // a running WrongNumber, which would clear the number set below.
    StopAllRoutines();
    if (stage::Object* dial = rotatePhonePart.Get()) dial->GetTransform().SetLocalRotation(0);
    collectedNumber = needToCallToNumber;
    ShowRightNumberSequence();
}

void Phone::ShowRightNumberSequence() {
    // Dialling and skipping both arrive here; a refused BeginCompletion starts no second ending.
    if (!BeginCompletion()) return;
    isAnimationStarted = true;
    SetBusy(true);
    StartRoutine(RightNumber());
}

stage::Routine Phone::RightNumber() {
    HideConversationPanel();
    PlaySound(_rightNumberSound);
    if (stage::Object* card = numbersPanel.Get()) {
        if (auto* collider = card->GetComponent<stage::Collider2D>()) collider->SetEnabled(false);
    }
    SetShown(zoomedNumbersPanel.Get(), false);
    SetShown(book.Get(), false);
    ShowNumber(collectedNumber);
    co_await stage::Wait(RESULT_PAUSE);
    co_await Dots();
    // Hides the parent of the text object, so whatever else hangs under that parent disappears
    // with it.
    if (stage::WorldText* display = numberText.Get()) SetShown(display->GetObject()->GetParent(), false);
    stage::Ref<Phone> self(this);
    // The address is written only from this callback, which looks the phone up again before using
    // it.
    EndMinigame([self] {
        if (Phone* phone = self.Get()) phone->StartRoutine(phone->WriteAddress());
    });
}

stage::Routine Phone::WriteAddress() {
    SetShown(addressAnim.Get(), true);
    co_await stage::Wait(ADDRESS_PAUSE);
    PlaySound(_addressWritingSound);
    co_await stage::Wait(ADDRESS_WRITING);
    SetShown(addressAnim.Get(), false);
    SetShown(address.Get(), true);
    // Put back before the prize is handed over, without waiting for OnDestroy.
    stage::Input::SetMultiTouchEnabled(_multiTouchBefore);
    // Without a configured _minigame, the phone's own object is passed instead.
    HandOverPrize(_minigame.Get() ? _minigame.Get() : GetObject(), address.Get());
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::Phone, "Phone")
