/*
 * Carries a cutscene from its trigger to its end and gives the scripts their shared tools. A start
 * raises the static flag, blocks the camera, pauses the timer and calls StartCutscene; the script
 * later calls OnCutsceneEnd, which undoes the flag and the camera block and runs the stored
 * follow-up action once. The timer is not resumed there: a script does that through GivePlayBack
 * or StartGame. The helpers tolerate missing objects, so that a script can still reach its end.
 */
#include "game/cutscenes/Cutscene.h"

#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "game/episode/CameraMovement.h"
#include "game/episode/GameController.h"
#include "game/episode/Timer.h"
#include "game/flow/ContentPaths.h"
#include "game/sound/SoundSwitches.h"
#include "game/story/DialogSystemController.h"

namespace hog {

void Cutscene::Describe(stage::Schema<Cutscene>& s) {
    s.Field("_episodeNumber", &Cutscene::_episodeNumber);
    s.Field("_appearingMoment", &Cutscene::_appearingMoment);
}

void Cutscene::ResetStaticState() {
    sIsCutsceneStarted = false;
    _onCompletedAction = nullptr;
}

Cutscene* Cutscene::FindCutscene(int episodeNumber, AppearingMoment moment) {
    for (Cutscene* cutscene : stage::World::FindObjectsOfType<Cutscene>()) {
        if (cutscene->isThereACutscene(episodeNumber, moment)) return cutscene;
    }
    return nullptr;
}

void Cutscene::CheckCutsceneAvailability(AppearingMoment moment) {
    // Compares the moment alone; the episode has to be matched beforehand, as FindCutscene does.
    if (moment == _appearingMoment) OnCutsceneStart();
}

void Cutscene::OnCutsceneStart() {
    stage::Log::Write("CUTSCENE", GetObject()->GetName() + " starts");
    sIsCutsceneStarted = true;
    if (CameraMovement* camera = CameraMovement::Instance.Get()) {
        camera->ZoomOutCamera();
        camera->BlockUpdateFuncs(true);
    }
    if (Timer* t = stage::World::FindObjectOfType<Timer>()) t->PauseTimer();
    // Comes last because a script may finish inside this call: ShowConversation runs its
    // continuation at once when there is no conversation system. A flag or camera block set after
    // it would then stay on.
    StartCutscene();
}

void Cutscene::OnCutsceneEnd() {
    stage::Log::Write("CUTSCENE", GetObject()->GetName() + " ends");
    sIsCutsceneStarted = false;
    if (CameraMovement* camera = CameraMovement::Instance.Get()) {
        camera->ZoomOutCamera();
        camera->BlockUpdateFuncs(false);
    }
    // Cleared before it runs: the action may start what sets the next one.
    if (_onCompletedAction) {
        std::function<void()> action = std::move(_onCompletedAction);
        // A moved-from std::function has no guaranteed state, so the member is emptied explicitly.
        _onCompletedAction = nullptr;
        action();
    }
}

std::string Cutscene::MasterPath(const std::string& id) {
    return ContentPaths::LanguageFolder(ContentPaths::MASTER_LANGUAGE) + id;
}

std::string Cutscene::LocalizedPath(const std::string& id) { return ContentPaths::LanguageFolder() + id; }

void Cutscene::ShowConversation(const std::string& id, std::function<void()> then) {
    DialogSystemController* story = DialogSystemController::Instance.Get();
    if (!story) {
        stage::Log::Write("CUTSCENE", "no conversation system; \"" + id + "\" is skipped");
        // The script goes on as if the conversation were over, so the cutscene does not hang.
        if (then) then();
        return;
    }
    story->ShowConversationWithId(MasterPath(id), LocalizedPath(id), std::move(then),
                                  static_cast<GraphicConversation*>(nullptr));
}

void Cutscene::GivePlayBack() {
    if (GameController* game = GameController::Instance.Get()) game->HideBottomWordsPanel(false);
    if (Timer* t = stage::World::FindObjectOfType<Timer>()) t->ContinueTimer();
}

void Cutscene::HideWordsPanel() {
    if (GameController* game = GameController::Instance.Get()) game->HideBottomWordsPanel(true);
}

void Cutscene::StartGame() {
    if (DialogSystemController* story = DialogSystemController::Instance.Get()) {
        story->StartGame();
    } else {
        // With no dialog system to begin play, the words panel and the timer are still brought
        // back.
        GivePlayBack();
    }
}

void Cutscene::ShowVictory() {
    if (GameController* game = GameController::Instance.Get()) game->ShowVictoryDialog();
}

void Cutscene::HideTimerAndPauseButton() {
    GameController* game = GameController::Instance.Get();
    if (!game) return;
    SetShown(game->GetTimerCanvas(), false);
    SetShown(game->GetTimer(), false);
    SetShown(game->GetPauseButton(), false);
}

void Cutscene::PlaySound(stage::AudioSource* source) {
    if (source) SoundSwitches::PlayEffect(source);
}

void Cutscene::SetShown(stage::Object* object, bool shown) {
    if (object) object->SetActive(shown);
}

void Cutscene::SetShown(stage::SkeletonAnimation* figure, bool shown) {
    if (figure) SetShown(figure->GetObject(), shown);
}

bool Cutscene::Play(stage::SkeletonAnimation* figure, const std::string& animation, bool loop,
                    std::function<void()> onComplete) {
    stage::TrackEntry* entry = figure ? figure->SetAnimation(0, animation, loop) : nullptr;
    if (!entry) {
        stage::Log::Write("CUTSCENE", "no animation \"" + animation + "\" on " +
                                          (figure ? figure->GetObject()->GetName() : std::string("a missing figure")));
        // Runs before Play returns, so a caller that passed onComplete must not continue the
        // script again on false.
        if (onComplete) onComplete();
        return false;
    }
    if (onComplete) {
        // Once, even if the entry were to loop.
        entry->onComplete = [done = std::move(onComplete), fired = false]() mutable {
            if (fired) return;
            fired = true;
            done();
        };
    }
    return true;
}

void Cutscene::Then(stage::SkeletonAnimation* figure, const std::string& animation) {
    // Uses the same track 0 as Play, so it follows that animation in the queue. A null figure is
    // skipped silently, while a missing animation is logged.
    if (figure && !figure->AddAnimation(0, animation, true)) {
        stage::Log::Write("CUTSCENE", "no animation \"" + animation + "\" on " + figure->GetObject()->GetName());
    }
}

stage::Routine Cutscene::MoveLinear(stage::Ref<stage::Object> object, stage::Vec3 from, stage::Vec3 to, float seconds) {
    stage::Object* o = object.Get();
    if (!o) co_return;
    // The fraction stays below 1, and zero seconds skips the loop without dividing. With seconds
    // at 1 and frames of 0.25 the fractions are 0, 0.25, 0.5 and 0.75.
    for (float elapsed = 0; elapsed < seconds; elapsed += stage::Time::DeltaTime()) {
        o->GetTransform().SetPosition(stage::Mathf::Lerp(from, to, elapsed / seconds));
        co_await stage::NextFrame();
        // The object may be destroyed during the wait, so the handle is asked again after each
        // frame.
        if (!(o = object.Get())) co_return;
    }
    // Lands exactly on the target, which the loop itself does not reach.
    o->GetTransform().SetPosition(to);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::Cutscene, "Cutscene")
