/*
 * Registers one language's download-warning strings by member name, for the asset that
 * WarningDialogsController loads when it shows a warning; a string left empty there leaves the
 * matching label as it was.
 */
#include "game/content/WarningTexts.h"

#include "engine/assets/TypeRegistry.h"

namespace hog {

void WarningTexts::Describe(stage::Schema<WarningTexts>& s) {
    s.Field("noInternetTitle", &WarningTexts::noInternetTitle);
    s.Field("noInternetText", &WarningTexts::noInternetText);
    s.Field("somethingWrongTitle", &WarningTexts::somethingWrongTitle);
    s.Field("somethingWrongText", &WarningTexts::somethingWrongText);
    s.Field("notEnoughSpaceTitle", &WarningTexts::notEnoughSpaceTitle);
    s.Field("notEnoughSpaceText", &WarningTexts::notEnoughSpaceText);
    s.Field("retryButton", &WarningTexts::retryButton);
    s.Field("closeButton", &WarningTexts::closeButton);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::WarningTexts, "WarningTexts")
