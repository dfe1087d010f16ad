/*
 * Lets the player pick one of a task's versions. Complete fetches the stored version and either
 * applies it directly or opens the selection panel on it; the choices come back through
 * UserChooseTheVersion and the closing through UserClosedSelectionPanel, which ends the task.
 */
#include "game/meta/SelectionTaskCompletion.h"

#include "engine/assets/Schema.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "game/meta/MetaGameController.h"
#include "game/meta/MetaGameTask.h"
#include "game/meta/MetaGameplayTutorial.h"
#include "game/meta/MetaProgressController.h"

namespace hog {

void SelectionTaskCompletion::Describe(stage::Schema<SelectionTaskCompletion>& s) {
    s.State("_taskIndex", &SelectionTaskCompletion::_taskIndex);
}

MetaGameTask* SelectionTaskCompletion::GetTask() const { return GetComponent<MetaGameTask>(); }

void SelectionTaskCompletion::Complete(int taskIndex, bool withAnimation) {
    // Kept for UserChooseTheVersion, which is given no index of its own; it has to be set before
    // the calls below.
    _taskIndex = taskIndex;
    MetaGameTask* task = GetTask();
    MetaGameController* meta = MetaGameController::Instance.Get();
    const int location = meta ? meta->GetLocationIndex() : 1;
    int version = 0;
    if (const MetaProgressController* progress = MetaProgressController::Instance.Get(); progress && task) {
        version = progress->GetVersion(location, task->GetClusterId(), taskIndex);
    }
    if (!withAnimation) {
        UserChooseTheVersion(version, false);
        return;
    }
    // The arrows are shown just for cluster 0 of location 1, which is also the location assumed
    // without a MetaGameController.
    if (location == 1 && task && task->GetClusterId() == 0) {
        if (MetaGameplayTutorial* tutorial = MetaGameplayTutorial::Instance.Get()) tutorial->ShowSelectionPanelArrows(true);
    }
    if (meta) {
        meta->OpenItemSelectionPanel(this, version);
    } else {
        UserChooseTheVersion(version, false);
    }
}

std::vector<std::shared_ptr<stage::Sprite>> SelectionTaskCompletion::GetSprites() const {
    const MetaGameTask* task = GetTask();
    return task ? task->GetSpritesForTask() : std::vector<std::shared_ptr<stage::Sprite>>{};
}

void SelectionTaskCompletion::UserChooseTheVersion(int version, bool withAnimation) {
    if (MetaGameTask* task = GetTask()) task->SetVersion(_taskIndex, version, withAnimation);
}

void SelectionTaskCompletion::UserClosedSelectionPanel() {
    MetaGameTask* task = GetTask();
    // A panel opened by a long press ends no task, so closing it sends no signal.
    if (task && !task->IsFromLongPress()) task->SignalTaskEnd();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::SelectionTaskCompletion, "SelectionTaskCompletion")
