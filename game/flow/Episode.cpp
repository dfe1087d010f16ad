#include "game/flow/Episode.h"

#include "engine/assets/TypeRegistry.h"
#include "game/flow/EpisodeInfo.h"

namespace hog {

void Episode::Describe(stage::Schema<Episode>& s) {
    s.Field("_findableObjects", &Episode::_findableObjects);
    s.Field("_nonFindableObjects", &Episode::_nonFindableObjects);
    s.Field("NeedToGoneWhenAnyDialogShows", &Episode::NeedToGoneWhenAnyDialogShows);
    s.Field("conversationPanel", &Episode::conversationPanel);
    s.Field("bluredImage", &Episode::bluredImage);
    s.State("objectsNeedToResetToStartState", &Episode::objectsNeedToResetToStartState);
    s.Field("_episodeInfo", &Episode::_episodeInfo);
    s.Method("OnEnableDialog", &Episode::OnEnableDialog);
    s.Method("OnDisableDialog", &Episode::OnDisableDialog);
}

void Episode::OnEnableDialog() {
    objectsNeedToResetToStartState.clear();
    for (const auto& ref : NeedToGoneWhenAnyDialogShows) {
        stage::Object* object = ref.Get();
        if (!object || !object->IsActiveInHierarchy()) continue;
        objectsNeedToResetToStartState.push_back(ref);
        object->SetActive(false);
    }
}

void Episode::OnDisableDialog() {
    for (const auto& ref : objectsNeedToResetToStartState) {
        if (stage::Object* object = ref.Get()) object->SetActive(true);
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::Episode, "Episode")
