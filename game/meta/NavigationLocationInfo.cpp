/*
 * Fills a location's entry when it is enabled and loads a location on request. OnEnable reads lock
 * state and progress afresh; TryToLoadLocation goes by the index it is given, independent of
 * _locationType.
 */
#include "game/meta/NavigationLocationInfo.h"

#include "engine/assets/Schema.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/meta/MetaGameController.h"
#include "game/meta/MetaGameLocation.h"

namespace hog {

void NavigationLocationInfo::Describe(stage::Schema<NavigationLocationInfo>& s) {
    s.Field("_locationType", &NavigationLocationInfo::_locationType);
    s.Field("_lockedState", &NavigationLocationInfo::_lockedState);
    s.Field("_unlockedState", &NavigationLocationInfo::_unlockedState);
    s.Field("_progressFillImage", &NavigationLocationInfo::_progressFillImage);
    s.Field("_progressPercentText", &NavigationLocationInfo::_progressPercentText);
    s.Method("TryToLoadLocation", &NavigationLocationInfo::TryToLoadLocation);
}

void NavigationLocationInfo::OnEnable() {
    _metaGameLocation = &MetaGameLocation::GetLocationByType(_locationType);
    const bool open = _metaGameLocation->IsUnlocked();
    if (stage::Object* o = _unlockedState.Get()) o->SetActive(open);
    if (stage::Object* o = _lockedState.Get()) o->SetActive(!open);
    const float percent = _metaGameLocation->GetCompletedPercent();
    // The text drops the fraction while the bar keeps it: 66.7 percent shows as 66% with a fill of
    // 0.667.
    if (stage::Text* text = _progressPercentText.Get()) text->SetText(std::to_string(int(percent)) + "%");
    if (stage::UiImage* fill = _progressFillImage.Get()) fill->SetFillAmount(percent / 100.0f);
}

void NavigationLocationInfo::TryToLoadLocation(int index) {
    // Tested again here because the entry's look dates from its last OnEnable; a locked location
    // is ignored without a message.
    if (!MetaGameLocation::GetLocationByIndex(index).IsUnlocked()) return;
    if (MetaGameController* meta = MetaGameController::Instance.Get()) meta->LoadLocationWithIndex(index);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::NavigationLocationInfo, "NavigationLocationInfo")
