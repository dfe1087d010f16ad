/*
 * Runs a timed fall and a breaking window as two routines started together, then a conversation
 * that ends the cutscene. The routines share no signal, just the clock: the body moves from about
 * 1 s to 2 s and the window breaks at 1.6 s, roughly 60% of the way down, so changing one wait
 * means adjusting the other.
 */
#include "game/cutscenes/BrokenWindowCutscene.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace hog {

void BrokenWindowCutscene::Describe(stage::Schema<BrokenWindowCutscene>& s) {
    s.Base<Cutscene>();
    s.Field("_cutscene", &BrokenWindowCutscene::_cutscene);
    s.Field("_startPos", &BrokenWindowCutscene::_startPos);
    s.Field("_endPos", &BrokenWindowCutscene::_endPos);
    s.Field("_body", &BrokenWindowCutscene::_body);
    s.Field("_brokenWindow", &BrokenWindowCutscene::_brokenWindow);
    s.Field("_brokenWindowSound", &BrokenWindowCutscene::_brokenWindowSound);
}

void BrokenWindowCutscene::Awake() {
    SetShown(_cutscene.Get(), true);
    PlaceBody();
}

void BrokenWindowCutscene::PlaceBody() {
    stage::Object* body = _body.Get();
    const stage::Object* start = _startPos.Get();
    if (body && start) body->GetTransform().SetPosition(start->GetTransform().GetPosition());
    SetShown(_brokenWindow.Get(), false);
}

void BrokenWindowCutscene::StartCutscene() {
    // Repeated from Awake, so the body is at its start and the window whole even if either changed
    // since.
    PlaceBody();
    StartRoutine(Falling());
    StartRoutine(Window());
}

stage::Routine BrokenWindowCutscene::Falling() {
    co_await stage::EndOfFrame();
    HideWordsPanel();
    co_await stage::Wait(1);
    const stage::Object* start = _startPos.Get();
    const stage::Object* end = _endPos.Get();
    // Without both points the body stays put, and the conversation comes about a second earlier.
    if (start && end) {
        co_await MoveLinear(_body, start->GetTransform().GetPosition(), end->GetTransform().GetPosition(), 1);
    }
    co_await stage::Wait(0.5);
    stage::Ref<BrokenWindowCutscene> self(this);
    ShowConversation(CONVERSATION, [self] {
        BrokenWindowCutscene* c = self.Get();
        if (!c) return;
        // The follow-up action runs in here, before the panel and the timer return.
        c->OnCutsceneEnd();
        GivePlayBack();
        StartGame();
    });
}

stage::Routine BrokenWindowCutscene::Window() {
    co_await stage::Wait(1.6);
    SetShown(_brokenWindow.Get(), true);
    PlaySound(_brokenWindowSound.Get());
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::BrokenWindowCutscene, "BrokenWindowCutscene")
