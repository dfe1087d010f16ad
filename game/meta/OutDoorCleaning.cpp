/*
 * Registers the outdoor cleaning task, which takes its described members from
 * CleaningTaskCompletion.
 */
#include "game/meta/OutDoorCleaning.h"

#include "engine/assets/Schema.h"

namespace hog {

void OutDoorCleaning::Describe(stage::Schema<OutDoorCleaning>& s) { s.Base<CleaningTaskCompletion>(); }

}  // namespace hog

STAGE_REGISTER_TYPE(hog::OutDoorCleaning, "OutDoorCleaning")
