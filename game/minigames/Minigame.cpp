/*
 * Carries the steps minigames share from their start to the collected prize. BeginMinigame
 * registers the instance as the running one and gives the episode a skip action; BeginCompletion
 * lets one caller through, whether by solving or skipping; EndMinigame frees the running slot and
 * continues after the end conversation. ShowPrizeAsClue marks the prize found for display, and
 * HandOverPrize later takes that mark back so that the episode can count it. Without an episode,
 * EndMinigame runs its follow-up at once.
 */
#include "game/minigames/Minigame.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Pointer.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRaycast.h"
#include "game/episode/ClueComponent.h"
#include "game/episode/FindableObject.h"
#include "game/episode/GameController.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/ProgressManager.h"
#include "game/sound/SFXPlayingGameplaySounds.h"
#include "game/sound/SoundSwitches.h"
#include "game/story/DialogSystemController.h"

namespace hog {

namespace {

// Runs next after the conversation the episode has just started, or at once when it started
// none: an episode without that conversation must not leave the minigame waiting.
void AfterConversation(std::function<void()> next) {
    if (!next) return;
    DialogSystemController* story = DialogSystemController::Instance.Get();
    // Storing the action only helps if a conversation is there to close; otherwise nothing would
    // run it.
    if (story && DialogSystemController::isConversationShows && story->NeedToShowConversation()) {
        story->SetOnCompletedAction(std::move(next));
        return;
    }
    next();
}

// Climbs the parents, starting above the object, so the root itself does not count as inside; a
// null object gives false.
bool IsInside(const stage::Object* object, const stage::Object* root) {
    for (const stage::Object* o = object ? object->GetParent() : nullptr; o; o = o->GetParent()) {
        if (o == root) return true;
    }
    return false;
}

}  // namespace

std::string Minigame::MasterConversationPath(const std::string& id) {
    return std::string("languages/") + ContentPaths::MASTER_LANGUAGE + id;
}

std::string Minigame::LocalizedConversationPath(const std::string& id) {
    return "languages/" + ProgressManager::GetLanguage() + id;
}

void Minigame::OnDestroy() {
    // Only its own entry is cleared: another minigame may have begun since.
    if (sRunning.Get() == this) sRunning = nullptr;
}

void Minigame::BeginMinigame(std::function<void()> onSkip) {
    // Set before looking for the episode, so the minigame also takes input when it runs without
    // one; no skip is offered then.
    _started = true;
    sRunning = stage::Ref<Minigame>(this);
    GameController* game = GameController::Instance.Get();
    if (!game) {
        stage::Log::Write("MINIGAME", GetObject()->GetName() + " runs without an episode");
        return;
    }
    // The action may be called after the minigame is gone, so it holds a reference that is checked
    // on the call instead of a bare pointer.
    stage::Ref<Minigame> self(this);
    game->OnMinigameStart([self, onSkip = std::move(onSkip)] {
        Minigame* minigame = self.Get();
        if (!minigame || minigame->_completed || !onSkip) return;
        onSkip();
    });
}

void Minigame::AfterStartConversation(std::function<void()> next) { AfterConversation(std::move(next)); }

bool Minigame::BeginCompletion() {
    if (_completed) {
        stage::Log::Write("MINIGAME", GetObject()->GetName() + " has completed already");
        return false;
    }
    // From here on AcceptsInput gives false and a late skip does nothing.
    _completed = true;
    return true;
}

bool Minigame::AcceptsInput() const {
    return _started && !_busy && !_completed && !stage::UiRaycast::IsPointerOverUIObject();
}

void Minigame::HideConversationPanel() {
    DialogSystemController* story = DialogSystemController::Instance.Get();
    // With no conversation showing, a stored action is left alone.
    if (!story || !DialogSystemController::isConversationShows) return;
    // The message on screen ends without running what it was to run afterwards.
    story->SetOnCompletedAction(nullptr);
    story->OnConversetionCompleted();
}

void Minigame::ShowPrizeAsClue(stage::Object* prize) {
    if (!prize) return;
    prize->SetActive(true);
    if (auto* findable = prize->GetComponent<FindableObject>()) findable->SetFound(true);
    if (auto* clue = prize->GetComponent<ClueComponent>()) clue->ShowClue();
}

void Minigame::ToolWordIsAvailable() {
    if (GameController* game = GameController::Instance.Get()) game->ToolWordIsAvailable();
}

void Minigame::EndMinigame(std::function<void()> next) {
    if (sRunning.Get() == this) sRunning = nullptr;
    GameController* game = GameController::Instance.Get();
    if (!game) {
        if (next) next();
        return;
    }
    // Must come before AfterConversation, which looks for the conversation this call may have
    // started.
    game->OnMinigameEnd();
    AfterConversation(std::move(next));
}

void Minigame::HandOverPrize(stage::Object* minigameRoot, stage::Object* prize) {
    // Deactivating the root would hide a prize below it, so the prize first moves up to the root's
    // own parent.
    if (prize && minigameRoot && IsInside(prize, minigameRoot)) {
        prize->SetParent(minigameRoot->GetParent(), true);
    }
    if (minigameRoot) minigameRoot->SetActive(false);
    GameController* game = GameController::Instance.Get();
    if (!game || !prize) return;
    // The prize was shown as found; the collection counts it now.
    if (auto* findable = prize->GetComponent<FindableObject>()) findable->SetFound(false);
    const int slot = game->GetToolWordIndex();
    // When the word is refused, the prize keeps the unfound state set above.
    if (!game->WordFounded(slot, prize)) {
        stage::Log::Write("MINIGAME", "the revealed word is not on the panel; " + prize->GetName() + " stays in the scene");
        return;
    }
    if (auto* findable = prize->GetComponent<FindableObject>()) findable->SetFound(true);
}

void Minigame::ShowMessageConversation(const std::string& id, stage::Object* panel, std::function<void()> onClosed) {
    DialogSystemController* story = DialogSystemController::Instance.Get();
    if (!story) {
        if (onClosed) onClosed();
        return;
    }
    story->ShowConversationWithId(MasterConversationPath(id), LocalizedConversationPath(id), std::move(onClosed), panel);
}

void Minigame::PlaySound(const stage::Ref<stage::AudioSource>& source) {
    if (SFXPlayingGameplaySounds* sounds = SFXPlayingGameplaySounds::Instance.Get()) {
        sounds->PlaySound(source.Get());
        return;
    }
    SoundSwitches::PlayEffect(source);
}

stage::Vec3 Minigame::PointerWorld(const stage::Pointer& pointer) {
    const stage::Camera* camera = stage::Camera::Main();
    if (!camera) return {pointer.position.x, pointer.position.y, 0};
    // For a camera at z -10 the depth is 10, which is the distance to the plane z = 0 when it
    // looks along positive z.
    const float depth = -camera->GetTransform().GetPosition().z;
    stage::Vec3 world = camera->ScreenToWorld({pointer.position.x, pointer.position.y, depth});
    world.z = 0;
    return world;
}

}  // namespace hog
