/*
 * Ties the list of blocked placements to its schema key, cantUsePositions, the name authored data
 * must use for it.
 */
#include "game/episode/ToolProperties.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"

namespace hog {

void ToolProperties::Describe(stage::Schema<ToolProperties>& s) {
    s.Field("cantUsePositions", &ToolProperties::cantUsePositions);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ToolProperties, "ToolProperties")
