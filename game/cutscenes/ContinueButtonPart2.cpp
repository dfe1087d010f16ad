/*
 * Registers the part-two button on top of ContinueButton's own description, which supplies the
 * Continue method.
 */
#include "game/cutscenes/ContinueButtonPart2.h"

#include "engine/assets/TypeRegistry.h"

namespace hog {

void ContinueButtonPart2::Describe(stage::Schema<ContinueButtonPart2>& s) { s.Base<ContinueButton>(); }

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ContinueButtonPart2, "ContinueButtonPart2")
