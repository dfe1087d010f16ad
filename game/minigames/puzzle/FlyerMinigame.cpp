/*
 * Registers the marker type with an empty schema, as it has no fields.
 */
#include "game/minigames/puzzle/FlyerMinigame.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"

namespace hog {

void FlyerMinigame::Describe(stage::Schema<FlyerMinigame>&) {}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::FlyerMinigame, "FlyerMinigame")
