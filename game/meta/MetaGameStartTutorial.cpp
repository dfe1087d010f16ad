/*
 * Shows a one-time tutorial bubble when its object is enabled at one particular point of the
 * story. OnEnable first hides the bubble, then calls StartTutorial if the current package, chapter
 * and episode match. StartTutorial checks a stored mark, fills in the text for the current
 * language, blocks the screen's other buttons and sets the mark, so later calls do nothing.
 */
#include "game/meta/MetaGameStartTutorial.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Schema.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"
#include "game/flow/PrefKeys.h"
#include "game/localization/LocalizedText.h"
#include "game/menus/PackagesScreen.h"
#include "game/tutorials/TutorialDialogInfo.h"

namespace hog {

void MetaGameStartTutorial::Describe(stage::Schema<MetaGameStartTutorial>& s) {
    s.Field("_tutorialPanel", &MetaGameStartTutorial::_tutorialPanel);
    s.Field("_tutorialText", &MetaGameStartTutorial::_tutorialText);
    s.Field("_arrow", &MetaGameStartTutorial::_arrow);
    s.Field("_dialog", &MetaGameStartTutorial::_dialog);
    s.Field("_newTaskAvailableIcon", &MetaGameStartTutorial::_newTaskAvailableIcon);
    s.Method("StartTutorial", &MetaGameStartTutorial::StartTutorial);
    s.Method("HideTutorial", &MetaGameStartTutorial::HideTutorial);
}

void MetaGameStartTutorial::OnEnable() {
    // Hiding comes first, so a bubble left from an earlier enable goes away even when the
    // conditions below fail or the mark is already set.
    HideTutorial();
    const PackageInfo* package = PackagesController::Current();
    const LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
    // A missing package or flow manager means no tutorial; the pointer tests must stay ahead of
    // the calls that use them.
    if (package && package->GetPackageType() == PackageType::PART_1 && flow && flow->GetChapterNumber() == 2 &&
        flow->GetEpisodeNumber() == 1) {
        StartTutorial();
    }
}

void MetaGameStartTutorial::HideTutorial() {
    if (stage::Object* o = _tutorialPanel.Get()) o->SetActive(false);
    if (stage::Object* o = _arrow.Get()) o->SetActive(false);
}

void MetaGameStartTutorial::StartTutorial() {
    // Tested here and not in OnEnable because StartTutorial is also registered by name and can be
    // called directly.
    if (GamePreferences::Has(PrefKeys::META_START_TUTORIAL_COMPLETED)) return;
    if (stage::Object* o = _tutorialPanel.Get()) o->SetActive(true);
    // The path is the language folder followed by TEXT_PATH, which brings its own leading slash.
    // If nothing loads, the label keeps its text and the bubble still appears.
    const auto text = stage::Resources::Load<TutorialDialogInfo>(
        ContentPaths::LanguageFolder(LocalizedText::TableLanguage()) + TEXT_PATH);
    if (stage::Text* t = _tutorialText.Get(); t && text) t->SetText(text->GetDialogText());
    if (stage::Object* o = _dialog.Get()) o->SetActive(true);
    if (stage::Object* o = _arrow.Get()) o->SetActive(true);
    if (stage::Object* o = _newTaskAvailableIcon.Get()) o->SetActive(false);
    if (PackagesScreen* screen = PackagesScreen::Instance.Get()) screen->EnableAllButtonsClicks(false);
    // The mark is set as soon as the bubble is shown, not when the player acts on it, so leaving
    // the screen at this point does not bring it back.
    GamePreferences::Mark(PrefKeys::META_START_TUTORIAL_COMPLETED);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::MetaGameStartTutorial, "MetaGameStartTutorial")
