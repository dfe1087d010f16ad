/*
 * Raises and takes down the download warning. ShowDialog stores the reason, refreshes the words
 * and turns on the matching panel under the root dialog; the two button handlers then hide
 * everything, clear the static sThereIsAnError flag and hand over to the scene flow or the content
 * loader. A retry passes on the stored reason, so ShowDialog has to come before it. Panels and
 * labels are changed through two helpers that skip unset references.
 */
#include "game/content/WarningDialogsController.h"

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/content/AssetLoader.h"
#include "game/content/WarningTexts.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/LevelLoaderManager.h"

namespace hog {

namespace {

void SetShown(const stage::Ref<stage::Object>& object, bool shown) {
    if (stage::Object* o = object.Get()) o->SetActive(shown);
}

// An empty string leaves the label alone, so a word missing from a language keeps what the label
// already shows.
void SetText(const stage::Ref<stage::Text>& label, const std::string& text) {
    if (stage::Text* t = label.Get(); t && !text.empty()) t->SetText(text);
}

}  // namespace

void WarningDialogsController::Describe(stage::Schema<WarningDialogsController>& s) {
    s.Field("_dialog", &WarningDialogsController::_dialog);
    s.Field("_noInternetConnectionDialog", &WarningDialogsController::_noInternetConnectionDialog);
    s.Field("_somethingWentWrongDialog", &WarningDialogsController::_somethingWentWrongDialog);
    s.Field("_notEnoughSpaceDialog", &WarningDialogsController::_notEnoughSpaceDialog);
    s.Field("_noInternetTitle", &WarningDialogsController::_noInternetTitle);
    s.Field("_noInternetText", &WarningDialogsController::_noInternetText);
    s.Field("_somethingWrongTitle", &WarningDialogsController::_somethingWrongTitle);
    s.Field("_somethingWrongText", &WarningDialogsController::_somethingWrongText);
    s.Field("_notEnoughSpaceTitle", &WarningDialogsController::_notEnoughSpaceTitle);
    s.Field("_notEnoughSpaceText", &WarningDialogsController::_notEnoughSpaceText);
    s.Field("_retryLabel", &WarningDialogsController::_retryLabel);
    s.Field("_closeLabel", &WarningDialogsController::_closeLabel);
    s.Field("_textsPath", &WarningDialogsController::_textsPath);
    s.State("_errorCode", &WarningDialogsController::_errorCode);
    s.Method("OnCloseButtonClicked", &WarningDialogsController::OnCloseButtonClicked);
    s.Method("OnRetryButtonClicked", &WarningDialogsController::OnRetryButtonClicked);
}

void WarningDialogsController::Awake() {
    // An object that does not get the instance slot stops here and is not marked as surviving.
    if (!stage::ClaimSingleInstance(Instance, this)) return;
    if (!stage::World::MarkSurviving(GetObject())) {
        stage::Log::Write("DOWNLOAD", "the warning dialog is not a root object; it will not outlive this scene");
    }
    // Hidden from the first frame, not only from the start pass.
    HideAll();
}

void WarningDialogsController::Start() { HideAll(); }

// The flag is static and would otherwise stay raised after the component is switched off.
void WarningDialogsController::OnDisable() { sThereIsAnError = false; }

void WarningDialogsController::OnDestroy() {
    // A duplicate being destroyed must not empty the slot that another instance holds.
    if (Instance.Get() == this) Instance = {};
}

void WarningDialogsController::HideAll() {
    SetShown(_dialog, false);
    SetShown(_noInternetConnectionDialog, false);
    SetShown(_somethingWentWrongDialog, false);
    SetShown(_notEnoughSpaceDialog, false);
}

bool WarningDialogsController::IsDialogShown() const {
    const stage::Object* dialog = _dialog.Get();
    // Looks at the whole hierarchy: a dialog that is on itself but sits under a switched-off
    // parent counts as not shown.
    return dialog && dialog->IsActiveInHierarchy();
}

void WarningDialogsController::ShowDialog(ErrorCode errorCode) {
    // The root goes down first and comes back as the last step, so panels and words change out of
    // sight. With no loader present the download counts as a foreground one and the warning shows.
    SetShown(_dialog, false);
    const AssetLoader* loader = AssetLoader::Instance.Get();
    // A prefetch the player never asked for never interrupts play.
    if (loader && loader->DownloadingInBackgroundMode()) return;
    sThereIsAnError = true;
    _errorCode = errorCode;
    ApplyTexts();
    // Each panel is set on every full pass, so the one from an earlier reason goes off:
    // NO_ENOUGH_SPACE gives false, false, true.
    SetShown(_noInternetConnectionDialog, errorCode == ErrorCode::NO_INTERNET_CONNECTION);
    SetShown(_somethingWentWrongDialog, errorCode == ErrorCode::SOMETHING_WENT_WRONG);
    SetShown(_notEnoughSpaceDialog, errorCode == ErrorCode::NO_ENOUGH_SPACE);
    SetShown(_dialog, true);
}

void WarningDialogsController::OnCloseButtonClicked() {
    HideAll();
    sThereIsAnError = false;
    if (LevelLoaderManager* flow = LevelLoaderManager::Instance.Get()) {
        flow->LoadPackagesScreen();
    } else {
        stage::Log::Write("DOWNLOAD", "no scene flow to go back to the packages screen");
    }
}

void WarningDialogsController::OnRetryButtonClicked() {
    HideAll();
    // Cleared on every retry, so the download bar moves again whatever the reason was.
    sThereIsAnError = false;
    if (AssetLoader* loader = AssetLoader::Instance.Get()) {
        // If this call raises a new warning straight away, its flag survives, because the clearing
        // is already done.
        loader->RetryDownloading(_errorCode);
    } else {
        stage::Log::Write("DOWNLOAD", "no content loader to retry with");
    }
}

void WarningDialogsController::ApplyTexts() {
    // For English this gives "languages/en/Loading/WarningTexts". The path is built again on every
    // show, so a language change reaches the next warning.
    const std::string path = ContentPaths::LanguageFolder() + _textsPath;
    const std::shared_ptr<WarningTexts> texts = stage::Resources::Load<WarningTexts>(path);
    // Without them the panels keep the words they were authored with.
    if (!texts) return;
    SetText(_noInternetTitle, texts->noInternetTitle);
    SetText(_noInternetText, texts->noInternetText);
    SetText(_somethingWrongTitle, texts->somethingWrongTitle);
    SetText(_somethingWrongText, texts->somethingWrongText);
    SetText(_notEnoughSpaceTitle, texts->notEnoughSpaceTitle);
    SetText(_notEnoughSpaceText, texts->notEnoughSpaceText);
    SetText(_retryLabel, texts->retryButton);
    SetText(_closeLabel, texts->closeButton);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::WarningDialogsController, "WarningDialogsController")
