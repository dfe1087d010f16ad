#pragma once
#include <memory>
#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/economy/IHintButtons.h"

namespace stage {
class Object;
class ShineMaterial;
class Text;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The episode's two hints. The magnifier sends a glowing trail from its button to an object
// whose word is on the panel and leaves a sparkle on it until that word is found (or, when only
// the locked word of a tool is left, on the tool's drop target); the hourglass adds 20 seconds
// with a rising "+20 sec" and a shine over the timer. Each use takes one hint from the wallet;
// an empty stock opens the buy-hints dialog. One per episode scene.
class HintsManager : public stage::Component, public IHintButtons {
public:
    static void Describe(stage::Schema<HintsManager>& s);

    static inline stage::Ref<HintsManager> Instance;
    static constexpr int HOURGLASS_SECONDS = 20;
    static constexpr float SPARKLE_SIMULATION_SPEED = 0.35f;
    static constexpr float LABEL_GROW_SECONDS = 0.3f;
    static constexpr float LABEL_RISE_SECONDS = 0.7f;

    void UpdateHintsInfo() override;
    stage::Object* GetLupeHintParticle() const { return LupeHintParticle.Get(); }
    bool GetLupeHintIsActive() const { return lupeHintIsActive; }
    const std::string& GetLupeHintWord() const { return lupeHintWord; }
    // The hourglass button stays hidden in this episode (chapter 1's first episodes, tutorials).
    bool IsHourglassButtonHidden() const { return _hourglassHidden; }
    // The magnifier button stays hidden in the tutorial's first episode.
    bool IsLupeButtonHidden() const { return _lupeHidden; }

    // Tutorial operations.
    void SetTutorialState(int episodeNumber);
    void SetHandImageVisible(bool visible);
    void StartHourglassHintTutorial();
    void SetHourglassHandImageVisible(bool visible);

    // The hourglass button.
    void UseHourglassHint();
    // Bought time after a failure: the episode resumes with these seconds and the effect.
    void AddTime(int seconds);
    // The effect of added time: the rising label and the timer's shine.
    stage::Routine HourglassHint(int seconds);

    // The magnifier button.
    void LupeHintButtonClicked() { UseLupeHint(true); }
    // True when a word was pointed at; with subtractHintCount false the hint is free and logs
    // nothing (the hint after a failure).
    bool UseLupeHint(bool subtractHintCount);
    void ShowHintForWord(const std::string& word) { lupeHintWord = word; }
    // A word was found: the sparkle on it ends.
    void WordChoosen(const std::string& word);
    // The tool was used: the sparkle on its target ends.
    void WordAfterToolIsAvailable();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void HideSparkle();
    void LogHintPlacements(const std::string& name) const;

    // Configuration
    stage::Ref<stage::Object> Timer;
    stage::AssetRef<stage::ShineMaterial> TimerAnimMaterial;
    stage::Ref<stage::Object> AddedSeconds;
    stage::Ref<stage::Object> _lupeHintPanel;
    stage::Ref<stage::Object> _timerHintPanel;
    stage::Ref<stage::Text> lupeHintCount;
    stage::Ref<stage::Text> timeHintCount;
    stage::Ref<stage::Object> lupePlusSign;
    stage::Ref<stage::Object> timePlusSign;
    stage::Ref<stage::Object> LupeHandImage;
    stage::Ref<stage::Object> HourglassHandImage;
    stage::Ref<stage::Object> LupeHintParticle;

    // Run-time state
    bool lupeHintIsActive = false;
    bool tutorialLupeHIntAlreadyUsed = false;
    std::string lupeHintWord;
    bool _isInstance = false;
    bool _hourglassHidden = false;
    bool _lupeHidden = false;
};

}  // namespace hog
