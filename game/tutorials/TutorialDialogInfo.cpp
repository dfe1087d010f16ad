/*
 * Binds the bubble's single text to its asset field name and registers the type.
 */
#include "game/tutorials/TutorialDialogInfo.h"

#include "engine/assets/Schema.h"

namespace hog {

void TutorialDialogInfo::Describe(stage::Schema<TutorialDialogInfo>& s) {
    s.Field("dialogText", &TutorialDialogInfo::dialogText);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::TutorialDialogInfo, "TutorialDialogInfo")
