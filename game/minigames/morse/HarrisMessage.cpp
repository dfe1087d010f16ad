/*
 * Slides a strip of symbols past an arrow while the player presses the telegraph key as each one
 * arrives. MoveTextRoutine moves the strip, OnTelegraphMouseDown judges presses and Update catches
 * symbols that went by; both judges use AdvanceFrom to move on and RegisterClick to count. Passing
 * the last symbol starts the win animation, which ends in Win. Reaching MISSES_TO_LOSE plans a
 * rewind and shows a conversation, whose close starts the strip again. The rewind stops every
 * routine, so it has to come before the next run is started.
 */
#include "game/minigames/morse/HarrisMessage.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/minigames/BlackBackgroundAnimation.h"
#include "game/minigames/morse/Symbol.h"
#include "game/minigames/morse/Telegraph.h"
#include "game/sound/SoundSwitches.h"

namespace hog {

namespace {

void SetShown(const stage::Ref<stage::Object>& o, bool shown) {
    if (stage::Object* object = o.Get()) object->SetActive(shown);
}

}  // namespace

void HarrisMessage::Describe(stage::Schema<HarrisMessage>& s) {
    s.Field("_minigame", &HarrisMessage::_minigame);
    s.Field("_message", &HarrisMessage::_message);
    s.Field("_morseTextSprite", &HarrisMessage::_morseTextSprite);
    s.Field("_arrowHeadPoint", &HarrisMessage::_arrowHeadPoint);
    s.Field("_arrow", &HarrisMessage::_arrow);
    s.Field("_arrowSprite", &HarrisMessage::_arrowSprite);
    s.Field("_pressedArrow", &HarrisMessage::_pressedArrow);
    s.Field("_telegraph", &HarrisMessage::_telegraph);
    s.Field("_symbols", &HarrisMessage::_symbols);
    s.Field("_greenLight", &HarrisMessage::_greenLight);
    s.Field("_redLight", &HarrisMessage::_redLight);
    s.Field("_wrongLights", &HarrisMessage::_wrongLights);
    s.Field("_blackBackground", &HarrisMessage::_blackBackground);
    s.Field("_harrysMessage", &HarrisMessage::_harrysMessage);
    s.Field("_morseSource", &HarrisMessage::_morseSource);
    s.Field("_registerClickSource", &HarrisMessage::_registerClickSource);
    s.Field("_telegraphSource", &HarrisMessage::_telegraphSource);
    s.Field("_rightClick", &HarrisMessage::_rightClick);
    s.Field("_wrongClick", &HarrisMessage::_wrongClick);
    s.Field("_harrysMorseCode", &HarrisMessage::_harrysMorseCode);
    s.State("_canTouch", &HarrisMessage::_canTouch);
    s.State("_restarting", &HarrisMessage::_restarting);
    s.State("wrongClickes", &HarrisMessage::wrongClickes);
    s.State("_currentSymbol", &HarrisMessage::_currentSymbol);
    s.State("_initialTextPosition", &HarrisMessage::_initialTextPosition);
    s.State("_dialogEndId", &HarrisMessage::_dialogEndId);
    s.State("_canCallDialog", &HarrisMessage::_canCallDialog);
    s.State("_winAnimationRunning", &HarrisMessage::_winAnimationRunning);
    s.Method("RestartMiniGame", &HarrisMessage::RestartMiniGame);
    s.Method("Win", &HarrisMessage::Win);
    s.Method("SkipMinigame", &HarrisMessage::SkipMinigame);
}

Symbol* HarrisMessage::GetSymbol(int index) const {
    // An index of -1 means no symbol is awaited; the null it gives makes Update do nothing.
    if (index < 0 || size_t(index) >= _symbols.size()) return nullptr;
    return _symbols[size_t(index)].Get();
}

stage::Vec3 HarrisMessage::GetArrowHeadPosition() const {
    const stage::Object* head = _arrowHeadPoint.Get();
    return head ? head->GetTransform().GetPosition() : GetTransform().GetPosition();
}

void HarrisMessage::Start() {
    // Remembered for RestartMiniGame, which puts the strip back here.
    if (stage::Object* text = _morseTextSprite.Get()) _initialTextPosition = text->GetTransform().GetLocalPosition();
    _currentSymbol = _symbols.empty() ? -1 : 0;
    SetShown(_greenLight, false);
    SetShown(_redLight, false);
    SetShown(_message, false);
    Subscribe(true);
    stage::Ref<HarrisMessage> self(this);
    BeginMinigame([self] {
        // This callback goes straight to Win, without the win animation.
        if (HarrisMessage* morse = self.Get()) morse->Win();
    });
    // The strip starts a moment after the start conversation closes (at once without one).
    AfterStartConversation([self] {
        if (HarrisMessage* morse = self.Get()) morse->MoveText(FIRST_MOVE_DELAY);
    });
}

void HarrisMessage::OnDestroy() {
    // Take the key's callbacks off before the base class tears down.
    Subscribe(false);
    Minigame::OnDestroy();
}

void HarrisMessage::Subscribe(bool on) {
    Telegraph* key = _telegraph.Get();
    if (!key) return;
    // The key has one slot for each event, so subscribing replaces what was there and
    // unsubscribing empties it.
    if (!on) {
        key->OnTelegrapghMouseDown = nullptr;
        key->OnTelegrapghMouseUp = nullptr;
        return;
    }
    stage::Ref<HarrisMessage> self(this);
    key->OnTelegrapghMouseDown = [self] {
        if (HarrisMessage* morse = self.Get()) morse->OnTelegraphMouseDown();
    };
    key->OnTelegrapghMouseUp = [self] {
        if (HarrisMessage* morse = self.Get()) morse->OnTelegraphMouseUp();
    };
}

void HarrisMessage::MoveText(float delay) {
    if (IsCompleted()) return;
    StartRoutine(MoveTextRoutine(delay));
}

stage::Routine HarrisMessage::MoveTextRoutine(float delay) {
    co_await stage::Wait(delay);
    // The state is reset after the wait, not before: until then _restarting keeps clicks from
    // counting and _currentSymbol stays -1 after a rewind.
    _currentSymbol = _symbols.empty() ? -1 : 0;
    _restarting = false;
    for (const auto& lamp : _wrongLights) SetShown(lamp, false);
    wrongClickes = 0;
    stage::Ref<stage::Object> text = _morseTextSprite;
    if (!text.Get()) co_return;
    const stage::Vec3 from = text->GetTransform().GetLocalPosition();
    const stage::Vec3 to{TEXT_END_X, from.y, from.z};
    // Position follows from the share of time passed, so the frame rate does not change the speed:
    // at half of TEXT_MOVE_SECONDS the strip is halfway.
    for (float elapsed = 0; elapsed < TEXT_MOVE_SECONDS; elapsed += stage::Time::DeltaTime()) {
        if (!text.Get()) co_return;
        text->GetTransform().SetLocalPosition(stage::Mathf::Lerp(from, to, elapsed / TEXT_MOVE_SECONDS));
        co_await stage::NextFrame();
    }
    // The last step of the loop falls short of the full time, so the end is set exactly.
    if (text.Get()) text->GetTransform().SetLocalPosition(to);
}

void HarrisMessage::Update() {
    Symbol* current = GetSymbol(_currentSymbol);
    if (!current || current->IsSelected || IsCompleted()) return;
    const stage::BoxCollider2D* start = current->GetStartCollider();
    // A symbol is missed once the right edge of its start collider is left of the arrow head. With
    // the head at x = 2.0, an edge at 2.0 is still in time and one at 1.9 is too late.
    if (!start || start->GetBounds().Max().x >= GetArrowHeadPosition().x) return;
    // It slid past the arrow unpressed.
    AdvanceFrom(_currentSymbol);
    // Counted after moving on, so the same symbol is not missed again next frame. If it was the
    // last one, the win is already under way, and a losing miss rewinds it.
    RegisterClick(false);
}

void HarrisMessage::AdvanceFrom(int index) {
    // Counting goes on from the symbol given, not from the current one. Of ten symbols, index 8
    // leads to 9, while index 9 ends the strip and reports a win even if that symbol was missed.
    if (index + 1 < int(_symbols.size())) {
        _currentSymbol = index + 1;
        return;
    }
    _currentSymbol = -1;
    RegisterWin(true);
}

void HarrisMessage::OnTelegraphMouseDown() {
    if (!_canTouch || !IsStarted() || IsCompleted()) return;
    // The empty clip leaves the source with the clip it already has.
    PlayClip(_telegraphSource, {});
    if (Telegraph* key = _telegraph.Get()) key->GetTransform().SetLocalRotation(KEY_TILT);
    const stage::Vec3 head = GetArrowHeadPosition();
    int under = -1;
    // Every symbol is tested, not just the current one; the lowest index under the arrow head
    // wins.
    for (size_t i = 0; i < _symbols.size(); ++i) {
        const Symbol* symbol = _symbols[i].Get();
        const stage::BoxCollider2D* start = symbol ? symbol->GetStartCollider() : nullptr;
        if (start && start->OverlapPoint({head.x, head.y})) {
            under = int(i);
            break;
        }
    }
    Symbol* symbol = GetSymbol(under);
    // A second press on a symbol already selected is a miss, just like a press on an empty
    // stretch.
    if (symbol && !symbol->IsSelected) {
        symbol->Select();
        AdvanceFrom(under);
        RegisterClick(true);
    } else {
        RegisterClick(false);
    }
    if (stage::SpriteRenderer* arrow = _arrow.Get()) {
        if (auto pressed = _pressedArrow.Get()) arrow->SetSprite(pressed);
    }
}

void HarrisMessage::OnTelegraphMouseUp() {
    if (!_canTouch) return;
    if (Telegraph* key = _telegraph.Get()) key->GetTransform().SetLocalRotation(0);
    if (stage::SpriteRenderer* arrow = _arrow.Get()) {
        if (auto normal = _arrowSprite.Get()) arrow->SetSprite(normal);
    }
}

void HarrisMessage::PlayClip(const stage::Ref<stage::AudioSource>& source, const stage::AssetRef<stage::AudioClip>& clip) {
    stage::AudioSource* s = source.Get();
    if (!s || !SoundSwitches::IsSoundOn()) return;
    if (auto c = clip.Get()) s->SetClip(c);
    s->Play();
}

void HarrisMessage::RegisterClick(bool hit) {
    // Nothing counts between a rewind and the strip's next run, nor from the losing miss until its
    // conversation closes.
    if (_restarting || !_canCallDialog) return;
    // An older flash still waiting would switch its lamp off in the middle of the new one.
    if (stage::RoutineScheduler::IsRunning(_lampFlash)) StopRoutine(_lampFlash);
    if (hit) {
        _lampFlash = StartRoutine(FlashLamp(_greenLight, _redLight));
        PlayClip(_registerClickSource, _rightClick);
        return;
    }
    // wrongClickes still holds the earlier misses here, so the first miss lights lamp 0. With
    // fewer lamps than misses, the count simply goes on.
    if (size_t(wrongClickes) < _wrongLights.size()) SetShown(_wrongLights[size_t(wrongClickes)], true);
    ++wrongClickes;
    _lampFlash = StartRoutine(FlashLamp(_redLight, _greenLight));
    PlayClip(_registerClickSource, _wrongClick);
    if (wrongClickes < MISSES_TO_LOSE) return;
    // Further clicks are now ignored, so one loss opens one conversation.
    _canCallDialog = false;
    // The rewind is due first: a message that cannot be shown closes at once, and its close
    // must find the rewind pending, or the rewind would stop the strip's next run.
    RegisterWin(false);
    stage::Ref<HarrisMessage> self(this);
    ShowMessageConversation(_dialogEndId, nullptr, [self] {
        if (HarrisMessage* morse = self.Get()) morse->AfterLossConversation();
    });
}

void HarrisMessage::AfterLossConversation() {
    if (IsCompleted()) return;
    // A message closed within the rewind's delay rewinds now: the rewind stops every routine of
    // the minigame, and must not stop the strip's next run.
    if (stage::RoutineScheduler::IsRunning(_pendingRestart)) {
        // Stop the delayed rewind before doing its work here, or it would fire later and halt the
        // new run.
        StopRoutine(_pendingRestart);
        _pendingRestart = {};
        RestartMiniGame();
    }
    // Clicks may count again, though _restarting still holds them back until MoveTextRoutine has
    // waited out its delay.
    _canCallDialog = true;
    MoveText(RESTART_MOVE_DELAY);
}

stage::Routine HarrisMessage::FlashLamp(stage::Ref<stage::Object> on, stage::Ref<stage::Object> off) {
    // A flash that was stopped early never reached its own switch-off, so the other lamp may still
    // be lit.
    SetShown(off, false);
    SetShown(on, true);
    co_await stage::Wait(LAMP_SECONDS);
    SetShown(on, false);
}

void HarrisMessage::RegisterWin(bool win) {
    if (_restarting || IsCompleted()) return;
    if (!win) {
        // One pending rewind is enough; a second would cut into the run that follows the first.
        if (!stage::RoutineScheduler::IsRunning(_pendingRestart)) _pendingRestart = StartRoutine(DelayedRestart());
        return;
    }
    // Presses are shut out during the win animation; RestartMiniGame lets them in again if the win
    // is undone.
    _canTouch = false;
    StartRoutine(WinAnimation());
}

stage::Routine HarrisMessage::DelayedRestart() {
    co_await stage::Wait(RESTART_DELAY);
    _pendingRestart = {};
    // Must stay the last step: the rewind stops all routines, this one included.
    RestartMiniGame();
}

void HarrisMessage::RestartMiniGame() {
    // Stays set until MoveTextRoutine begins the next run.
    _restarting = true;
    // Ends the strip's movement, a lamp flash and a win animation alike, which is why the handles
    // and flags below are cleared by hand.
    StopAllRoutines();
    _lampFlash = {};
    _pendingRestart = {};
    _winAnimationRunning = false;
    // With no symbol awaited, Update cannot report misses while the strip waits at its start.
    _currentSymbol = -1;
    wrongClickes = 0;
    _canTouch = true;
    if (stage::Object* text = _morseTextSprite.Get()) text->GetTransform().SetLocalPosition(_initialTextPosition);
    for (const auto& lamp : _wrongLights) SetShown(lamp, false);
    for (const auto& ref : _symbols) {
        // A symbol left selected would turn a correct press into a miss on the next run, and
        // Update would never move past it.
        if (Symbol* symbol = ref.Get()) symbol->ResetSymbol();
    }
    SetShown(_greenLight, false);
    SetShown(_redLight, false);
    // A win that was playing when the third miss came is undone with it.
    if (stage::SkeletonAnimation* figure = _harrysMessage.Get()) figure->GetObject()->SetActive(false);
    if (BlackBackgroundAnimation* black = _blackBackground.Get()) black->GetObject()->SetActive(false);
    if (stage::AudioSource* morse = _morseSource.Get()) morse->Stop();
}

stage::Routine HarrisMessage::WinAnimation() {
    _winAnimationRunning = true;
    co_await stage::Wait(3.0);
    // Silence the sources first, so the morse message starts from quiet.
    for (const auto* source : {&_morseSource, &_registerClickSource, &_telegraphSource}) {
        if (stage::AudioSource* s = source->Get()) s->Stop();
    }
    // A member flag, not a shared one: the waiting condition holds nothing that must be freed.
    _darkened = false;
    if (BlackBackgroundAnimation* black = _blackBackground.Get()) {
        black->GetObject()->SetActive(true);
        stage::Ref<HarrisMessage> self(this);
        black->Appear(0.6f, [self] {
            if (HarrisMessage* morse = self.Get()) morse->_darkened = true;
        });
    } else {
        _darkened = true;
    }
    // Holds until the background reports that it has appeared; without a background the flag is
    // already set and the wait ends at once.
    co_await stage::Until([this] { return _darkened; });
    if (stage::SkeletonAnimation* figure = _harrysMessage.Get()) {
        figure->GetObject()->SetActive(true);
        figure->SetAnimation(0, "idle", true);
    }
    PlayClip(_morseSource, _harrysMorseCode);
    co_await stage::Wait(5.0);
    if (stage::SkeletonAnimation* figure = _harrysMessage.Get()) {
        // Ends the looping idle before the message animation takes track 0.
        if (stage::AnimationState* state = figure->GetState()) state->ClearTrack(0);
    }
    stage::Ref<HarrisMessage> self(this);
    stage::Ref<stage::SkeletonAnimation> figureRef = _harrysMessage;
    // Held by the background until it has faded, by which time this routine may be over, so it
    // captures handles and not this pointer.
    auto playMessage = [self, figureRef] {
        HarrisMessage* morse = self.Get();
        if (!morse) return;
        stage::SkeletonAnimation* figure = figureRef.Get();
        stage::TrackEntry* entry = figure ? figure->SetAnimation(0, "animation", false) : nullptr;
        // Without a figure or its animation there is no end to wait for, so the win is declared
        // now and the minigame can still finish.
        if (!entry) {
            morse->Win();
            return;
        }
        entry->onComplete = [self] {
            if (HarrisMessage* m = self.Get()) m->Win();
        };
    };
    if (BlackBackgroundAnimation* black = _blackBackground.Get()) {
        black->Disappear(1.0f, playMessage);
    } else {
        playMessage();
    }
    // The sound fades over the same second as the background, and the source is stopped after
    // that.
    if (stage::AudioSource* morse = _morseSource.Get()) morse->FadeVolume(0, 1.0f);
    co_await stage::Wait(1.0);
    if (stage::AudioSource* morse = _morseSource.Get()) morse->Stop();
}

void HarrisMessage::Win() {
    // The animation's end and the skip can both lead here; only the first call goes on.
    if (!BeginCompletion()) return;
    _canTouch = false;
    HideConversationPanel();
    stage::Object* root = _minigame.Get() ? _minigame.Get() : GetObject();
    stage::Object* message = _message.Get();
    if (message) message->SetActive(true);
    // Handles are taken before EndMinigame, so that an object destroyed by it would be handed on
    // as null and not as a dangling pointer.
    stage::Ref<stage::Object> rootRef(root);
    stage::Ref<stage::Object> messageRef(message);
    EndMinigame();
    HandOverPrize(rootRef.Get(), messageRef.Get());
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::HarrisMessage, "HarrisMessage")
