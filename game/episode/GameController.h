#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "game/localization/ILanguageListener.h"
#include "game/episode/IEpisodeEnd.h"
#include "game/menus/IEpisodeWordsPanel.h"

namespace stage {
class Camera;
class Object;
class Text;
class UiGraphic;
class UiImage;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class GameModel;
class WordsPanelController;

// Runs one episode in the "GamePlay" scene: puts the chapter's scene in place, has the episode's
// objects and words generated, starts the timer, and then answers the player: a found object is
// matched against the words panel and collected, tool and clue words stay locked until few words
// are left, and the end of the episode is reached. Most episode components reach it through
// Instance.
class GameController : public stage::Component, public IEpisodeWordsPanel, public IEpisodeEnd, public ILanguageListener {
public:
    static void Describe(stage::Schema<GameController>& s);

    static inline stage::Ref<GameController> Instance;
    // False while an episode scene is being built; the loading screen waits for it.
    static inline bool sInstantiated = false;

    static constexpr const char* lockIconText = " <sprite=2>";
    static constexpr const char* toolIconText = "";
    static constexpr const char* clueIconText = "";
    static constexpr int FIRST_PANEL_WORDS = 4;

    // --- Accessors
    stage::UiImage* GetBorder() const;
    stage::Object* GetPauseButton() const { return pauseButton.Get(); }
    stage::Object* GetLupeHintButton() const { return lupeHintButton.Get(); }
    stage::Object* GetTimerHintButton() const { return hourglassHintButton.Get(); }
    stage::Object* GetTimer() const { return timer.Get(); }
    stage::Object* GetTimerCanvas() const { return timerCanvas.Get(); }
    stage::Object* GetToolItem() const { return toolItem.Get(); }
    stage::Object* GetToolPanel() const { return toolPanel.Get(); }
    stage::Object* GetAvailableSpace() const { return availableSpace.Get(); }
    stage::Object* GetTrailTemplate() const { return trailTemplate.Get(); }
    std::vector<stage::Text*> GetPanelWords() const;
    bool IsWordPanelVisible() const override;
    bool GetGameStatus() const { return completed; }
    bool GetTimeIsUp() const { return timeIsUp; }
    // The current texts of the word slots, in slot order.
    std::vector<std::string> GetWords() const;
    // The objects whose words are on the panel now; empty when the range is reversed or empty.
    std::vector<stage::Object*> GetFindableObjects() const;
    const std::vector<stage::Ref<stage::Object>>& GetGeneratedObjects() const { return generatedFindableObjectsSet; }
    const std::shared_ptr<GameModel>& GetGameModel() const { return _gameModel; }
    // The words on the panel, those still to come and the tool's word switch to the new
    // language at once; the episode goes on where it was.
    void LanguageChanged() override;
    int GetChapterNumber() const { return chapterNumber; }
    int GetEpisodeNumber() const { return episodeNumber; }
    int GetWordsIndex() const { return wordsIndex; }
    int GetFoundedWordsCount() const { return foundedWordsCount; }
    const std::string& GetWordAfterTool() const { return wordAftertool; }
    bool GetThereIsAClueObject() const { return thereIsAClueObject; }
    stage::Color GetAvailableColor() const { return availableColor; }
    stage::Color GetUnAvailableColor() const { return unAvailableColor; }
    bool IsSlotLocked(int slot) const;

    // --- What the end dialogs ask of the episode
    bool HasTimer() const override;
    int GetRemainingTime() const override;
    bool GetStarGranted() const override { return _starGranted; }
    void ConvertTimeToCoins() override;
    void AddTime(int seconds) override;

    // --- Operations
    void HideBottomWordsPanel(bool active) override;
    void ShowWordsTutorialArrow(bool show);
    // The player found an object for word slot `index`; false when the slot is locked or
    // outside the panel (the object stays findable).
    bool WordFounded(int index, stage::Object* foundedObject);
    void CheckWordsAvailability();
    void CheckGameState(const std::string& currFoundedWord);
    int GetToolWordIndex() const;
    void ContinueGameAfterEnergyUse();
    // The tutorial letter has been read: the chapter's opening conversation, then the guided words.
    void TutorialLetterPartIsOver();
    // After an opening conversation, the episode's tutorial dialog.
    void EpisodeStartConversationCompleted();
    void ShowTutorialWhenToolWillCollected();
    stage::Routine LayoutAdjusted();
    void OnMinigameStart(std::function<void()> callOnSkip);
    void OnMinigameEnd();
    void SkipMinigame() override;
    // A minigame has started and has not ended or been skipped.
    bool IsMinigameRunning() const;
    void ToolWordIsAvailable();
    void SetToolCompleted();

    // Magnifier hint: the flight from the hint button to one object whose word can be found now
    // (or to the drop target when only the tool's locked word is left); false when there is
    // nothing to point at.
    bool AnimateLupeHintForRandomWord(stage::Object& particle);
    void AnimateLupeHintForWord(stage::Object& particle, stage::Object& object);
    const std::string& GetLupeHintWordInFlight() const { return _lupeHintWord; }
    bool LastWordAnimationCompleted() const;

    // End of the episode.
    void OnGameCompletedLogicalPart();
    void OnGameCompletedVisualPart();
    void ClueFoundDialogClosed();
    // Opens the clue dialog for the collected clue (after its before-clue conversation, if any).
    void ShowClueDialog(const std::string& clueWord);
    void ShowVictoryDialog();
    void LogEpisodeCompletedEvent() const;
    void LevelFailed();
    stage::Routine ShowYourTimeIsUpText();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Fits the chapter's background and camera and lays out the interface before generation.
    static void FitViewForGeneration(stage::Object& chapterObject);
    stage::Routine EpisodeStart();
    stage::Routine InitCurrentChapter();
    // The chapter or its draw gave nothing to find: back to the packages screen with a notice.
    void LeaveUnplayableEpisode();
    stage::Routine CollectWordAnim(stage::Ref<stage::Object> foundedObject, int index);
    stage::Routine ShowWord(stage::Ref<stage::Text> text, stage::Ref<stage::UiGraphic> lock, std::string placement);
    stage::Routine ShowRandomWordPositionAfterFailed();
    stage::Routine LupeHintAnim(stage::Ref<stage::Object> particle, stage::Ref<stage::Object> trail);
    stage::Object* NewHintTrail();
    void LockSlot(size_t slot);
    void UnlockSlot(size_t slot, const std::string& placementName);
    stage::UiGraphic* SlotLock(size_t slot) const;
    void SetToolPanelAnimatorEnabled(bool enabled);
    void ZoomOutAndBlockCamera(bool block);
    void ReleaseCamera();
    void PauseTimer();
    void LogEvent(const std::string& name, const std::string& parameter, const std::string& value) const;
    // pkg + name with "placement_id" = chapter + "_" + placement.
    void LogPlacementEvent(const std::string& name, const std::string& placement) const;
    std::string PackagePrefix() const;
    // "ch_" C "_ep_" E of this episode, as it was before its completion advanced the progress.
    std::string PlayedEpisodeName() const;

    // Configuration
    stage::Ref<stage::Camera> mainCamera;
    stage::Ref<stage::Component> collectAnimCntrl;
    stage::Ref<stage::Object> collectParticle;
    stage::Ref<stage::Object> trailTemplate;
    stage::Ref<stage::Object> timer;
    stage::Ref<stage::Object> timerCanvas;
    stage::Ref<stage::Object> lupeHintButton;
    stage::Ref<stage::Object> hourglassHintButton;
    stage::Ref<stage::Object> toolPanel;
    stage::Ref<stage::Object> toolItem;
    stage::Ref<stage::Object> tutorialWordsArrow;
    stage::Ref<stage::Object> pauseButton;
    stage::Ref<stage::UiImage> _border;
    stage::Ref<stage::Object> YourTimeIsUpObject;
    stage::Ref<stage::Object> YourTimeIsUpText;
    stage::Ref<stage::Object> availableSpace;
    stage::Ref<stage::Object> uiWordsPanel;
    stage::Color availableColor = stage::Color::FromBytes(73, 54, 44);
    stage::Color unAvailableColor = stage::Color::FromBytes(147, 133, 111);

    // Run-time state
    stage::Vec3 toolItemPosition;
    std::string wordAftertool;
    std::string toolWord;
    bool toolWordFounded = false;
    int chapterNumber = 1;
    int episodeNumber = 0;
    stage::Ref<WordsPanelController> _wordsPanelController;
    std::shared_ptr<GameModel> _gameModel;
    std::vector<stage::Ref<stage::Text>> words;
    std::vector<stage::Ref<stage::UiGraphic>> unavailableWordsSkeletons;
    bool tutorialWaiting = false;
    std::vector<stage::Ref<stage::Object>> generatedFindableObjectsSet;
    int wordsIndex = FIRST_PANEL_WORDS;
    int foundedWordsCount = 0;
    stage::Ref<stage::Object> draggableToolObject;
    std::string foundedWord;
    bool thereIsAClueObject = false;
    std::function<void()> onSkipAction;
    bool completed = false;
    bool timeIsUp = false;
    stage::RoutineHandle _hintRoutine;
    std::string _lupeHintWord;
    stage::Ref<stage::Object> _hintParticle;
    stage::Ref<stage::Object> _trail;
    stage::Ref<stage::Object> _chapterObject;
    bool _startedAsInstance = false;
    bool _readyCheckSet = false;
    // The end of the episode: the star of this completion, the last collection done, and the
    // victory already on its way (it comes once).
    bool _starGranted = false;
    bool _visualPartDone = false;
    bool _victoryStarted = false;
    bool _unplayable = false;  // nothing could be drawn; the player was sent back
    // A before-clue conversation shows; the clue dialog opens when it ends.
    bool _clueDialogPending = false;
};

}  // namespace hog
