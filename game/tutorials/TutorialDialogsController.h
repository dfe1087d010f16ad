#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "game/tutorials/TutorialGameplayDialog.h"

namespace stage {
class Collider2D;
class Object;
class RectTransform;
class Text;
class UiImage;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The tutorial dialogs of the episode scene: a text box at one of five anchors over a black
// background, loaded in the player's language (English when the language has none), whose type
// decides what showing it does: the timer lesson waits for a press, the hourglass lesson for the
// hourglass, the tool lesson for the tool, the guided words for the player's finds.
class TutorialDialogsController : public stage::Component {
public:
    static void Describe(stage::Schema<TutorialDialogsController>& s);

    static constexpr const char* GUIDED_STEPS_FOLDER = "/TutorialsInfo/Part_1/";
    static constexpr float TOOL_HAND_PAUSE_SECONDS = 0.5f;
    static constexpr float TOOL_HAND_MOVE_SECONDS = 1.167f;

    // The episode's own dialog; true when it has one.
    bool LoadTutorials();
    void ShowTutorial();
    // A guided step of the tutorial chapter; nothing when it has no asset.
    void ShowTutorialWithId(const std::string& id);
    void HideDialog();
    bool IsTutorialShown() const;
    bool AllowTouches() const;
    void HideHintDialog();
    void FinishHourglassTutorial();
    // The tool lesson: the hand moves from the tool slot to the tool's drop target until the
    // player takes the tool.
    void ShowToolTutorial(stage::Object* toolPanelObject, stage::Collider2D* targetCollider);
    void StopHandAnim();

    const std::shared_ptr<TutorialGameplayDialog>& GetTutorialInfo() const { return tutorialInfo; }
    // Tests hand a dialog in directly.
    void SetTutorialInfo(std::shared_ptr<TutorialGameplayDialog> info) { tutorialInfo = std::move(info); }

    // Loads a dialog asset in the player's language, else the English master; null without one.
    static std::shared_ptr<TutorialGameplayDialog> LoadDialog(const std::string& pathAfterLanguage);

protected:
    void Awake() override;

private:
    void OnPressed();
    void AddPressHandlers();
    void RemovePressHandlers();
    void ShowBlackBackground(bool shown);
    void SetBlurAlpha(float alpha);
    void Anchor(TutorialPosition position);
    stage::Routine ToolHand(stage::Ref<stage::Object> from, stage::Ref<stage::Collider2D> to);

    // Configuration
    stage::Ref<stage::Object> TutorialDialog;
    stage::Ref<stage::Text> tutorialText;
    stage::Ref<stage::UiImage> blur;
    stage::Ref<stage::Object> blackBg;
    stage::Ref<stage::Object> handImage;
    stage::Ref<stage::RectTransform> topLeftPosition;
    stage::Ref<stage::RectTransform> middleLeftPosition;
    stage::Ref<stage::RectTransform> bottomRightPosition;
    stage::Ref<stage::RectTransform> firstItemFoundPosition;
    stage::Ref<stage::RectTransform> zoomInTutorialPosition;

    // Run-time state
    std::shared_ptr<TutorialGameplayDialog> tutorialInfo;
    stage::RoutineHandle toolHandRoutine;
    bool needToAnimate = true;
    int _dialogListener = 0;
    int _backgroundListener = 0;
};

}  // namespace hog
