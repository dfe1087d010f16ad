#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "game/episode/IHintsTutorial.h"

namespace stage {
class Object;
class SkeletonAnimation;
class Text;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class FindableObject;

// The guided play of the tutorial chapter, on its chapter object. Episode 0: the opening letter,
// then two words found by following a pointing hand (only the guided object takes taps), then
// the pinch-to-zoom lesson, then free play with the hand coming back after seven idle seconds.
// Episode 1: the magnifier lesson (only the magnifier button counts until it is used, and its
// first hint points at `hintWord` for free).
class TutorialManager : public stage::Component, public IHintsTutorial {
public:
    static void Describe(stage::Schema<TutorialManager>& s);

    static constexpr const char* STEP_FIND_FROM_LIST = "chapter_0_episode_0_0";
    static constexpr const char* STEP_FIND_WORD = "chapter_0_episode_0_1";
    static constexpr const char* STEP_ZOOM = "chapter_0_episode_0_2";
    static constexpr float IDLE_HINT_SECONDS = 7;
    static constexpr float HAND_RAISE = 0.35f;
    static constexpr float HAND_BOUNCE = 0.2f;
    static constexpr float HAND_BOUNCE_SECONDS = 0.7f;
    static constexpr float PARTICLE_SIMULATION_SPEED = 0.35f;

    void DialogClosed();
    void StartTutorial();
    void WordFoundedAnimationStarted();
    void WordFounded(const std::string& word);
    void StartHintTutorial();
    void HintIsUsed() override;
    void StartZoomTutorial();
    void HideZoomTutorial();
    void ShowAnimationOnWord();
    void OnEpisodeEnd();

    // The word of the guided object; empty while no word is guided.
    std::string GetCurrWord() const;
    int GetCurrWordIndex() const { return index; }
    stage::Object* GetHintWord() const { return hintWord.Get(); }
    stage::Object* GetHintWordObject() const override { return GetHintWord(); }
    std::vector<stage::Object*> GetEpisodeObjects() const { return GetEpisodeObjects(episodeNumber); }
    // The fixed objects of a tutorial episode; none beyond its two episodes.
    std::vector<stage::Object*> GetEpisodeObjects(int episode) const;
    bool NeedToBlockOtherObjectsClick() const { return blockOtherObjectsClick; }
    bool NeedToAcceptOnlyHintButton() const { return acceptOnlyLupeHintButton; }
    int GetEpisodeNumber() const { return episodeNumber; }
    int GetFoundedWordsCount() const { return foundedWordsCount; }
    bool IsZoomTutorialStarted() const { return zoomInTutorialStarted; }
    // The object the pointing hand shows now; null while it is hidden.
    stage::Object* GetHandTarget() const;
    // The word label that pulses now; null when none does.
    stage::Text* GetHighlightedLabel() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    const std::vector<stage::Ref<stage::Object>>& Episode() const;
    void ShowHandAt(stage::Object& target);
    void HideHand();
    void StartLabelAnimation(stage::Text& label);
    void StopLabelAnimation();
    void SetManagerColliderEnabled(bool enabled);
    stage::Routine HandBounce(stage::Ref<stage::Object> hand);
    stage::Routine LabelPulse(stage::Ref<stage::Text> label);
    static bool Shown(const stage::Ref<stage::Object>& ref);

    // Configuration
    std::vector<stage::Ref<stage::Object>> firstEpisodeObjects;
    std::vector<stage::Ref<stage::Object>> secondEpisodeObjects;
    stage::Ref<stage::Object> lupeHintParticle;
    std::vector<stage::Ref<stage::Object>> NeedToActivateAfterEpisodeEnd;
    stage::Ref<stage::Object> hintWord;
    stage::Ref<stage::Object> handObject;
    stage::Ref<stage::Object> handObjectForZoomTutorial;
    stage::Ref<stage::Object> letter;
    stage::Ref<stage::SkeletonAnimation> letterTutorial;
    stage::Ref<stage::Object> skipCanvas;

    // Run-time state
    int episodeNumber = 0;
    int index = -1;
    bool blockOtherObjectsClick = true;
    bool acceptOnlyLupeHintButton = false;
    int foundedWordsCount = 0;
    float timerForHints = 0;
    stage::RoutineHandle arrowRoutine;
    bool zoomInTutorialStarted = false;
    stage::Ref<stage::Object> _handTarget;
    stage::Ref<stage::Text> _highlighted;
    stage::RoutineHandle _labelRoutine;
};

}  // namespace hog
