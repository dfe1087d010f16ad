/*
 * Binds each label of the packages scene to the name the schema knows it by and registers the
 * type, so a string changed here no longer matches text data saved under the old name.
 */
#include "game/menus/PackagesTexts.h"

#include "engine/assets/Schema.h"

namespace hog {

void PackagesTexts::Describe(stage::Schema<PackagesTexts>& s) {
    s.Field("menuTitle", &PackagesTexts::menuTitle);
    s.Field("part1Entry", &PackagesTexts::part1Entry);
    s.Field("casesEntry", &PackagesTexts::casesEntry);
    s.Field("part2Entry", &PackagesTexts::part2Entry);
    s.Field("comingSoonEntry", &PackagesTexts::comingSoonEntry);
    s.Field("back", &PackagesTexts::back);
    s.Field("play", &PackagesTexts::play);
    s.Field("comingSoon", &PackagesTexts::comingSoon);
    s.Field("lockedHint", &PackagesTexts::lockedHint);
    s.Field("caseLabel", &PackagesTexts::caseLabel);
    s.Field("start", &PackagesTexts::start);
    s.Field("agency", &PackagesTexts::agency);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::PackagesTexts, "PackagesTexts")
