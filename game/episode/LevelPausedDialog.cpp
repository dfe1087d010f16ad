#include "game/episode/LevelPausedDialog.h"

#include "engine/assets/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/menus/DialogsController.h"

namespace hog {

void LevelPausedDialog::Describe(stage::Schema<LevelPausedDialog>& s) {
    s.Field("packagesButton", &LevelPausedDialog::packagesButton);
    s.Method("ContinueGame", &LevelPausedDialog::ContinueGame);
    s.Method("LoadPackagesScreen", &LevelPausedDialog::LoadPackagesScreen);
}

void LevelPausedDialog::OnEnable() {
    stage::Object* button = packagesButton.Get();
    if (!button) return;
    const LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
    // Without the scene flow there is nowhere to go back to.
    const bool firstEpisode = !flow || (flow->GetChapterNumber() == 0 && flow->GetEpisodeNumber() == 0);
    button->SetActive(!firstEpisode);
}

void LevelPausedDialog::ContinueGame() {
    if (DialogsController* dialogs = stage::World::FindObjectOfType<DialogsController>()) {
        dialogs->ShowPauseStateDialog(false);
    } else {
        stage::Log::Write("PAUSE", "no dialog manager; the pause dialog is hidden as it is");
        GetObject()->SetActive(false);
    }
}

void LevelPausedDialog::LoadPackagesScreen() {
    if (LevelLoaderManager* flow = LevelLoaderManager::Instance.Get()) {
        flow->LoadPackagesScreen();
    } else {
        stage::Log::Write("PAUSE", "no scene flow; the packages screen is not loaded");
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::LevelPausedDialog, "LevelPausedDialog")
