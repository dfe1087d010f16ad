#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "game/flow/SharedTypes.h"

namespace stage {
class AudioSource;
class Object;
class SkeletonAnimation;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// A scripted piece of story staged in the episode scene, placed on the chapter's content for one
// episode and one moment. When its moment comes it runs instead of the moment's conversation;
// the base holds the matching and the start and end bookkeeping, each subclass scripts its scene.
class Cutscene : public stage::Component {
public:
    static void Describe(stage::Schema<Cutscene>& s);

    // A cutscene runs: taps on the scene are ignored meanwhile. It outlives the scene, so every
    // script ends with OnCutsceneEnd or leaves through a continue button that clears it.
    static inline bool sIsCutsceneStarted = false;

    static void SetActionAfterCutscene(std::function<void()> action) { _onCompletedAction = std::move(action); }
    static bool HasActionAfterCutscene() { return static_cast<bool>(_onCompletedAction); }
    // A new episode scene starts clean: a cutscene left mid-way (the pause dialog's way out)
    // must not keep the next episode's taps away, nor run its stale completion there.
    static void ResetStaticState();
    // The first cutscene of the scene, in the order the scene lists them, that belongs to this
    // episode and moment; null when none does.
    static Cutscene* FindCutscene(int episodeNumber, AppearingMoment moment);

    bool isThereACutscene(int episodeNumber, AppearingMoment moment) const {
        return episodeNumber == _episodeNumber && moment == _appearingMoment;
    }
    void CheckCutsceneAvailability(AppearingMoment moment);
    void OnCutsceneStart();
    void OnCutsceneEnd();

    int GetEpisodeNumber() const { return _episodeNumber; }
    AppearingMoment GetAppearingMoment() const { return _appearingMoment; }

    // "languages/en" + id and "languages/" + the player's language + id.
    static std::string MasterPath(const std::string& id);
    static std::string LocalizedPath(const std::string& id);

protected:
    virtual void StartCutscene() {}

    // Shows a conversation by its fixed id on the episode's own panel; `then` continues the script.
    void ShowConversation(const std::string& id, std::function<void()> then);
    // The words panel and the timer come back.
    static void GivePlayBack();
    static void HideWordsPanel();
    // The dialog system's start of play (the timer and the words panel, or a tutorial).
    static void StartGame();
    static void ShowVictory();
    static void HideTimerAndPauseButton();
    static void PlaySound(stage::AudioSource* source);
    static void SetShown(stage::Object* object, bool shown);
    // Shows or hides a figure's whole object.
    static void SetShown(stage::SkeletonAnimation* figure, bool shown);
    // Plays an animation of a figure by name; `onComplete` (if any) runs when a non-looping one
    // ends. False when the figure or its animation is missing (the script then goes on at once).
    static bool Play(stage::SkeletonAnimation* figure, const std::string& animation, bool loop,
                     std::function<void()> onComplete = {});
    // Queues a looping follow-up after the figure's current animation.
    static void Then(stage::SkeletonAnimation* figure, const std::string& animation);
    // Moves an object linearly from one point to another over the given seconds.
    stage::Routine MoveLinear(stage::Ref<stage::Object> object, stage::Vec3 from, stage::Vec3 to, float seconds);

    // Configuration
    int _episodeNumber = 0;
    AppearingMoment _appearingMoment = AppearingMoment::EPISODE_START;

private:
    static inline std::function<void()> _onCompletedAction;
};

}  // namespace hog
