/*
 * Binds the data of one tutorial dialog to the keys an asset spells it with, and registers the
 * class and its two enums by name. Describe pairs each key with a private member, and the enum
 * tables at the end give the words used for the type and position values. Make is the other way
 * in: it fills the same five members from code, with no asset involved.
 */
#include "game/tutorials/TutorialGameplayDialog.h"

#include <memory>

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"

namespace hog {

void TutorialGameplayDialog::Describe(stage::Schema<TutorialGameplayDialog>& s) {
    s.Field("id", &TutorialGameplayDialog::id);
    s.Field("dialogText", &TutorialGameplayDialog::dialogText);
    // The asset's own "type" names its class, so the dialog's type goes by another key.
    s.Field("tutorialType", &TutorialGameplayDialog::type);
    // The value is one of the TutorialPosition names registered at the end of the file.
    s.Field("position", &TutorialGameplayDialog::position);
    s.Field("touchesAllowed", &TutorialGameplayDialog::touchesAllowed);
}

// Both strings arrive by value and are moved into the dialog, so a caller that passes temporaries
// pays for no extra copy. As a static member, Make can set the private fields directly, which have
// getters but no setters.
std::shared_ptr<TutorialGameplayDialog> TutorialGameplayDialog::Make(std::string id, std::string text,
                                                                     TutorialTypes type, TutorialPosition position,
                                                                     bool touchesAllowed) {
    auto dialog = std::make_shared<TutorialGameplayDialog>();
    dialog->id = std::move(id);
    dialog->dialogText = std::move(text);
    dialog->type = type;
    dialog->position = position;
    dialog->touchesAllowed = touchesAllowed;
    return dialog;
}

}  // namespace hog

// These strings are separate from the C++ identifiers: renaming an enumerator leaves the asset
// spelling alone, while a new enumerator has no name until it gets a row here.
STAGE_REGISTER_ENUM(hog::TutorialTypes, "TutorialTypes",
                    {{"LUPE_HINT_TUT", hog::TutorialTypes::LUPE_HINT_TUT},
                     {"HOURGLASS_HINT_TUT", hog::TutorialTypes::HOURGLASS_HINT_TUT},
                     {"TIMER_TUT", hog::TutorialTypes::TIMER_TUT},
                     {"TOOL_TUT", hog::TutorialTypes::TOOL_TUT},
                     {"REFILL_TUT", hog::TutorialTypes::REFILL_TUT},
                     {"FIND_ITEMS_FROM_LIST", hog::TutorialTypes::FIND_ITEMS_FROM_LIST},
                     {"FIND_WORD_FROM_SCENE", hog::TutorialTypes::FIND_WORD_FROM_SCENE},
                     {"ZOOM_IN", hog::TutorialTypes::ZOOM_IN},
                     {"ZOOM_OUT", hog::TutorialTypes::ZOOM_OUT},
                     {"METAGAME", hog::TutorialTypes::METAGAME},
                     {"PLAY_BTN", hog::TutorialTypes::PLAY_BTN}})
STAGE_REGISTER_ENUM(hog::TutorialPosition, "TutorialPosition",
                    {{"TOP_LEFT", hog::TutorialPosition::TOP_LEFT},
                     {"MIDDLE_LEFT", hog::TutorialPosition::MIDDLE_LEFT},
                     {"BOTTOM_RIGHT", hog::TutorialPosition::BOTTOM_RIGHT},
                     {"FIRST_ITEM_TUT_POS", hog::TutorialPosition::FIRST_ITEM_TUT_POS},
                     {"ZOOM_IN_TUT_POS", hog::TutorialPosition::ZOOM_IN_TUT_POS}})
STAGE_REGISTER_TYPE(hog::TutorialGameplayDialog, "TutorialGameplayDialog")
