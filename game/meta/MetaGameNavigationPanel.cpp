/*
 * Switches the panel's own object on and off, with a sound on opening, and registers both actions
 * by name so they can be bound outside the code.
 */
#include "game/meta/MetaGameNavigationPanel.h"

#include "engine/assets/Schema.h"
#include "engine/core/Object.h"
#include "game/sound/SFXMetaGameSounds.h"
#include "game/story/DialogSystemController.h"

namespace hog {

void MetaGameNavigationPanel::Describe(stage::Schema<MetaGameNavigationPanel>& s) {
    s.Method("Show", &MetaGameNavigationPanel::Show);
    s.Method("Hide", &MetaGameNavigationPanel::Hide);
}

void MetaGameNavigationPanel::Show() {
    // A running conversation blocks opening entirely, sound included; Hide has no such condition.
    if (DialogSystemController::isConversationShows) return;
    if (SFXMetaGameSounds* sounds = SFXMetaGameSounds::Instance.Get()) sounds->PlayOpenMapSound();
    GetObject()->SetActive(true);
}

void MetaGameNavigationPanel::Hide() { GetObject()->SetActive(false); }

}  // namespace hog

STAGE_REGISTER_TYPE(hog::MetaGameNavigationPanel, "MetaGameNavigationPanel")
