#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "game/flow/IDialogsManager.h"

namespace stage {
class Object;
class Text;
class UiImage;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// Opens and closes the modal dialogs of a scene. Every dialog gets the same entrance (its dimmed
// background fades in, its body slides up and fades in, the blurred backdrop fades in); the
// manager counts the open dialogs, holds the episode timer while any is open, and hides the
// configured on-screen controls while a dialog is up. Dialogs a scene does not have are skipped.
// It also carries the rate and follow actions. One per scene; others find it by type.
class DialogsController : public stage::Component, public IDialogsManager {
public:
    static void Describe(stage::Schema<DialogsController>& s);

    static constexpr float BACKGROUND_ALPHA = 0.8f;
    static constexpr float BACKGROUND_FADE_PER_SECOND = 1.1f;
    static constexpr float BODY_DELAY = 0.25f;
    static constexpr float SLIDE_SECONDS = 0.4f;
    static constexpr float BODY_START_Y = -10;
    static constexpr float FOLLOW_FALLBACK_SECONDS = 1;

    void ShowMarketDialog(bool visible, bool fromGameplay);
    void ShowMarketDialogFromPackagesScreen(bool visible) { ShowMarketDialog(visible, false); }
    bool HasMarketDialog() const { return marketDialog.Get() != nullptr; }
    void ShowBuyHintsDialog(bool visible);
    void ShowSettingsDialog(bool visible);
    void ShowRateDialog(bool visible) override;
    void ShowFollowUsDialog(bool visible) override;
    void ShowLevelCompletedDialog(bool visible);
    void ShowLevelFailedDialog(bool visible);
    // Fills the clue dialog with the clue named by the found object's English word.
    void ShowClueFoundedDialog(bool visible, const std::string& foundedWord, int chapterNumber);
    void HideClueFoundedDialog();
    bool IsClueFoundedDialogShown() const;
    void ShowPauseStateDialog(bool visible);
    void ShowSkipMinigameButton(bool visibility);
    // Not counted as an open dialog: the timer stays as the minigame holds it.
    void ShowSkipMinigameDialog(bool visible);
    void SetBlurImageVisible(bool visible);

    bool GetThereIsAnOpenedDialog() const { return OpenedDialogsCount > 0; }
    int GetOpenedDialogsCount() const { return OpenedDialogsCount; }
    bool IsGamePaused() const;

    void RateApp();
    void FollowUs();

    // The bookkeeping of one opening and one closing; the show operations call these, and a few
    // callers use them directly (the victory button, the minigame zoom animations).
    void OnEnableDialog();
    void OnDisableDialog();

protected:
    void OnApplicationPause(bool pauseStatus) override;

private:
    // One dialog's entrance routines and the resting place of its body.
    struct EntranceState {
        stage::Ref<stage::Object> dialog;
        std::vector<stage::RoutineHandle> routines;
        stage::Vec2 bodyRest;
        bool hasBodyRest = false;
    };

    // Button entry points: content binds these with 1 (show) or 0 (hide).
    void ShowBuyHintsDialogBound(int visible) { ShowBuyHintsDialog(visible != 0); }
    void ShowSettingsDialogBound(int visible) { ShowSettingsDialog(visible != 0); }
    void ShowRateDialogBound(int visible) { ShowRateDialog(visible != 0); }
    void ShowFollowUsDialogBound(int visible) { ShowFollowUsDialog(visible != 0); }
    void ShowPauseStateDialogBound(int visible) { ShowPauseStateDialog(visible != 0); }
    void ShowLevelCompletedDialogBound(int visible) { ShowLevelCompletedDialog(visible != 0); }
    void ShowLevelFailedDialogBound(int visible) { ShowLevelFailedDialog(visible != 0); }
    void ShowMarketDialogFromPackagesScreenBound(int visible) { ShowMarketDialogFromPackagesScreen(visible != 0); }
    void ShowMarketDialogFromGameplayBound(int visible) { ShowMarketDialog(visible != 0, true); }
    void ShowSkipMinigameDialogBound(int visible) { ShowSkipMinigameDialog(visible != 0); }

    // A counted opening of the dialog; false (nothing done) when it is already open.
    bool Open(stage::Object* dialog);
    // The closing bookkeeping, only for a dialog counted open.
    void Close(stage::Object* dialog);
    // The closing, the backdrop off and the dialog hidden.
    void CloseAndHide(stage::Object* dialog);
    void ShowInvitationDialog(stage::Object* dialog, bool visible);
    void Entrance(stage::Object* dialog);
    EntranceState& EntranceOf(stage::Object* dialog);
    stage::Routine BackgroundEntrance(stage::Ref<stage::Object> dialog);
    stage::Routine BodyEntrance(stage::Ref<stage::Object> dialog);
    stage::Routine BlurEntrance();
    stage::Routine OpenSocialPage(std::string webAddress);
    void FillClueDialog(const std::string& foundedWord, int chapterNumber);

    // Configuration: each dialog is a background object whose first child is the body.
    stage::Ref<stage::UiImage> blurImage;
    stage::Ref<stage::Object> levelCompleteDialog;
    stage::Ref<stage::Object> levelFailedDialog;
    stage::Ref<stage::Object> settingsDialog;
    stage::Ref<stage::Object> buyHintsDialog;
    stage::Ref<stage::Object> marketDialog;
    stage::Ref<stage::Object> rateDialog;
    stage::Ref<stage::Object> _followUsDialog;
    stage::Ref<stage::Object> skipMinigameDialog;
    stage::Ref<stage::Object> clueFoundedDialog;
    stage::Ref<stage::Object> pauseStateDialog;
    stage::Ref<stage::Object> disabledSkipMinigameButton;
    stage::Ref<stage::Object> activeSkipMinigameButton;
    stage::Ref<stage::UiImage> clueImage;
    stage::Ref<stage::Text> clueDescriptionText;
    std::vector<stage::Ref<stage::Object>> NeedToGoneWhenAnyDialogIsShows;

    // Run-time state
    int OpenedDialogsCount = 0;
    // What each opening still open has hidden, the latest last; a closing shows its own list.
    std::vector<std::vector<stage::Ref<stage::Object>>> objectsNeedToResetToStartState;
    bool leftApp = false;
    bool _wordsPanelVisibility = false;
    // Whether the episode timer ran when the first of the open dialogs opened.
    bool _timerWasRunning = false;
    std::vector<stage::Ref<stage::Object>> _openDialogs;
    std::vector<EntranceState> _entrances;
    stage::RoutineHandle _blurRoutine;
};

}  // namespace hog
