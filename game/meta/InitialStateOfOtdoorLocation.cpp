/*
 * Switches two configured lists of scene objects, first everything in one list on, then everything
 * in the other off, so an object named in both ends hidden; empty references are skipped.
 */
#include "game/meta/InitialStateOfOtdoorLocation.h"

#include "engine/assets/Schema.h"
#include "game/meta/MetaFades.h"

namespace hog {

void InitialStateOfOtdoorLocation::Describe(stage::Schema<InitialStateOfOtdoorLocation>& s) {
    s.Field("_needToEnable", &InitialStateOfOtdoorLocation::_needToEnable);
    s.Field("_needToGone", &InitialStateOfOtdoorLocation::_needToGone);
    s.Method("Complete", &InitialStateOfOtdoorLocation::Complete);
}

void InitialStateOfOtdoorLocation::Complete() {
    for (const auto& o : _needToEnable) MetaFades::Show(o, true);
    for (const auto& o : _needToGone) MetaFades::Show(o, false);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::InitialStateOfOtdoorLocation, "InitialStateOfOtdoorLocation")
