/*
 * Hides scene objects while dialogs are open and brings them back, using a stack with one list per
 * open dialog. Each OnEnableDialog needs its own OnDisableDialog, the newest dialog closing first.
 */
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
    s.Field("_episodeInfo", &Episode::_episodeInfo);
    s.Method("OnEnableDialog", &Episode::OnEnableDialog);
    s.Method("OnDisableDialog", &Episode::OnDisableDialog);
}

void Episode::OnEnableDialog() {
    std::vector<stage::Ref<stage::Object>> hidden;
    for (const auto& ref : NeedToGoneWhenAnyDialogShows) {
        stage::Object* object = ref.Get();
        // Objects already hidden, by an outer dialog or otherwise, are not recorded, so closing
        // this dialog does not show them.
        if (!object || !object->IsActiveInHierarchy()) continue;
        hidden.push_back(ref);
        object->SetActive(false);
    }
    // Pushed even when empty, so each close pops its own entry: if dialog A hid two objects, B on
    // top pushes an empty list and closing B leaves them hidden.
    objectsNeedToResetToStartState.push_back(std::move(hidden));
}

void Episode::OnDisableDialog() {
    // A close without a matching open does nothing.
    if (objectsNeedToResetToStartState.empty()) return;
    for (const auto& ref : objectsNeedToResetToStartState.back()) {
        if (stage::Object* object = ref.Get()) object->SetActive(true);
    }
    objectsNeedToResetToStartState.pop_back();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::Episode, "Episode")
