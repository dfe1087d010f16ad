/*
 * Switches the object it sits on: InitClueState applies the start flag, and ShowClue turns the
 * object on without changing that flag, so a later InitClueState can hide it again.
 */
#include "game/episode/ClueComponent.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"

namespace hog {

void ClueComponent::Describe(stage::Schema<ClueComponent>& s) {
    s.Field("_isClue", &ClueComponent::_isClue);
    s.Field("_needToShowFromTheBegginingOfEpisode", &ClueComponent::_needToShowFromTheBegginingOfEpisode);
    s.Method("ShowClue", &ClueComponent::ShowClue);
}

void ClueComponent::ShowClue() { GetObject()->SetActive(true); }

void ClueComponent::InitClueState() { GetObject()->SetActive(_needToShowFromTheBegginingOfEpisode); }

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ClueComponent, "ClueComponent")
