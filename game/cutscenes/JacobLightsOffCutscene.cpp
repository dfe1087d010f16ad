/*
 * Darkens a scene between two conversations and hands over to a puzzle, whose end brings the
 * lights back. StartCutscene goes straight to MinigameIsOver if the puzzle is already passed;
 * otherwise it starts the LightsOff routine. The routine ends once it has shown the puzzle, and
 * the cutscene then stays open until MinigameIsOver is called from outside. The _over flag makes
 * that closing step run once per start, whichever path reaches it.
 */
#include "game/cutscenes/JacobLightsOffCutscene.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/episode/GameController.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"

namespace hog {

void JacobLightsOffCutscene::Describe(stage::Schema<JacobLightsOffCutscene>& s) {
    s.Base<Cutscene>();
    s.Field("_lightsOffAnim", &JacobLightsOffCutscene::_lightsOffAnim);
    s.Field("_lightCircle", &JacobLightsOffCutscene::_lightCircle);
    s.Field("_minigame", &JacobLightsOffCutscene::_minigame);
    s.Field("_Jacob", &JacobLightsOffCutscene::_Jacob);
    s.Field("_darkImage", &JacobLightsOffCutscene::_darkImage);
    s.Method("MinigameIsOver", &JacobLightsOffCutscene::MinigameIsOver);
}

void JacobLightsOffCutscene::StartCutscene() {
    // Reset before the check for a passed puzzle, because MinigameIsOver returns at once while
    // _over is still true from an earlier run.
    _over = false;
    if (GamePreferences::Has(PrefKeys::SURGERY_MINIGAME_IS_PASSED)) {
        SetShown(_Jacob.Get(), false);
        MinigameIsOver();
        return;
    }
    // The man at the lamps is there until the lights go (he may be staged hidden for the
    // chapter's other episodes).
    SetShown(_Jacob.Get(), true);
    SetShown(_lightsOffAnim.Get(), false);
    SetShown(_minigame.Get(), false);
    SetShown(_lightCircle.Get(), false);
    StartRoutine(LightsOff());
}

stage::Routine JacobLightsOffCutscene::LightsOff() {
    // Cleared before ShowConversation, not after it, so a callback that came immediately would not
    // be wiped out. The same flag serves the second conversation and has to be cleared again
    // there, or its wait would end at once.
    _conversationDone = false;
    stage::Ref<JacobLightsOffCutscene> self(this);
    ShowConversation(FIRST_CONVERSATION, [self] {
        if (JacobLightsOffCutscene* c = self.Get()) c->_conversationDone = true;
    });
    co_await stage::Until([this] { return _conversationDone; });
    co_await stage::NextFrame();
    SetShown(_lightsOffAnim.Get(), true);

    // The lights flicker before they die: up, down, up, down, then black.
    stage::Color colour = _darkImage ? _darkImage->GetColor() : stage::Color::Black();
    colour.a = START_OPACITY;
    // Even phases darken and odd ones lighten. One phase changes the alpha by about 1.5 * 0.2 =
    // 0.3, so it goes from 0.7 to 1.0, back to 0.7, up to 1.0 and down to 0.7. Frame times make
    // these values approximate.
    for (int phase = 0; phase < 4; ++phase) {
        const float direction = phase % 2 == 0 ? 1.0f : -1.0f;
        for (float elapsed = 0; elapsed < FLICKER_PHASE; elapsed += stage::Time::DeltaTime()) {
            colour.a += direction * FLICKER_SPEED * stage::Time::DeltaTime();
            if (stage::SpriteRenderer* dark = _darkImage.Get()) dark->SetColor(colour);
            co_await stage::NextFrame();
        }
    }
    // The last phase leaves the alpha near 0.7, so full black is set explicitly; the man is hidden
    // only after that.
    colour.a = 1;
    if (stage::SpriteRenderer* dark = _darkImage.Get()) dark->SetColor(colour);
    SetShown(_Jacob.Get(), false);

    _conversationDone = false;
    ShowConversation(SECOND_CONVERSATION, [self] {
        if (JacobLightsOffCutscene* c = self.Get()) c->_conversationDone = true;
    });
    co_await stage::Until([this] { return _conversationDone; });
    SetShown(_lightCircle.Get(), true);
    co_await stage::Wait(4.5);
    SetShown(_lightsOffAnim.Get(), false);
    stage::Object* minigame = _minigame.Get();
    if (!minigame) {
        // A scene without its box must not leave the street dark for good: the lights come back,
        // but the box is not marked solved.
        stage::Log::Write("CUTSCENE", "the scene has no electrical box (_minigame); the lights come back without it");
        MinigameIsOver();
        co_return;
    }
    // The electrical box's controller calls MinigameIsOver when every switch is on.
    SetShown(minigame, true);
}

void JacobLightsOffCutscene::MinigameIsOver() {
    // The method is registered by name and also called from this class, so a repeated call must
    // not report the minigame's end or start the game twice.
    if (_over) return;
    _over = true;
    // The collider belongs to the cutscene's own object, and an object without one is accepted.
    if (stage::Collider2D* collider = GetComponent<stage::Collider2D>()) collider->SetEnabled(true);
    SetShown(_minigame.Get(), false);
    SetShown(_lightCircle.Get(), false);
    if (stage::SpriteRenderer* dark = _darkImage.Get()) SetShown(dark->GetObject(), false);
    if (GameController* game = GameController::Instance.Get()) game->OnMinigameEnd();
    StartGame();
    OnCutsceneEnd();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::JacobLightsOffCutscene, "JacobLightsOffCutscene")
