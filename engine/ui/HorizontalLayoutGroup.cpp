/*
 * Registers the row layout as a type whose schema adds no fields to LayoutGroup's.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/assets/TypeRegistry.h"

namespace stage {

void HorizontalLayoutGroup::Describe(Schema<HorizontalLayoutGroup>& s) { s.Base<LayoutGroup>(); }

}  // namespace stage

STAGE_REGISTER_TYPE(stage::HorizontalLayoutGroup, "HorizontalLayoutGroup")
