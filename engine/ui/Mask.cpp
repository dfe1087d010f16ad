/*
 * Registers Mask with RectMask as its schema base and the picture flag as its own field.
 */
#include "engine/ui/Mask.h"

#include "engine/assets/TypeRegistry.h"

namespace stage {

void Mask::Describe(Schema<Mask>& s) {
    s.Base<RectMask>();
    s.Field("showMaskGraphic", &Mask::_showMaskGraphic);
}

}  // namespace stage

STAGE_REGISTER_TYPE(stage::Mask, "Mask")
