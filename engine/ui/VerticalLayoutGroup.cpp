/*
 * Registers the vertical layout component under its name, describing only what LayoutGroup
 * describes.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/assets/TypeRegistry.h"

namespace stage {

void VerticalLayoutGroup::Describe(Schema<VerticalLayoutGroup>& s) { s.Base<LayoutGroup>(); }

}  // namespace stage

STAGE_REGISTER_TYPE(stage::VerticalLayoutGroup, "VerticalLayoutGroup")
