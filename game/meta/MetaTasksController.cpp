/*
 * Tracks how far the player has come through one location's clusters and puts that state back from
 * stored progress. UpdateStates comes first: it sets the location and the reached cluster and
 * redoes the stored tasks without animation. After that OnTaskCompletedInCluster moves
 * _reachedClusterIndex on and hands the new flags to MetaProgressController. ShowConversation
 * reads the same index to decide whether the end of a talk opens the next cluster, so a cluster's
 * closing talk has to be shown after the index has moved.
 */
#include "game/meta/MetaTasksController.h"

#include <algorithm>
#include <functional>

#include "engine/assets/Resources.h"
#include "engine/assets/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/flow/GamePreferences.h"
#include "game/localization/LocalizedText.h"
#include "game/meta/Cluster.h"
#include "game/meta/MetaGameController.h"
#include "game/meta/MetaGameTask.h"
#include "game/meta/MetaGameTaskInfo.h"
#include "game/meta/MetaGameplayTutorial.h"
#include "game/meta/MetaProgressController.h"
#include "game/economy/CurrenciesController.h"
#include "game/story/Conversation.h"
#include "game/story/DialogSystemController.h"
#include "game/story/GraphicConversation.h"

namespace hog {

void MetaTasksController::Describe(stage::Schema<MetaTasksController>& s) {
    s.Field("_graphicConversation", &MetaTasksController::_graphicConversation);
    s.Field("_introConversation", &MetaTasksController::_introConversation);
    s.Field("_clustersInCurrLocation", &MetaTasksController::_clustersInCurrLocation);
    s.Field("_needToGoneWithUI", &MetaTasksController::_needToGoneWithUI);
    s.State("_reachedClusterIndex", &MetaTasksController::_reachedClusterIndex);
    s.State("_locationIndex", &MetaTasksController::_locationIndex);
    s.Method("ShowIntroConversation", &MetaTasksController::ShowIntroConversation);
}

void MetaTasksController::Start() {
    // The path depends on _locationIndex, which has to be set before the first load; a copy
    // already loaded is kept.
    if (_introConversation && !_introConversationLocalized) {
        _introConversationLocalized = stage::Resources::Load<Conversation>(MetaGameTaskInfo::ConversationPath(
            LocalizedText::TableLanguage(), _locationIndex, _introConversation->GetName()));
    }
}

Cluster* MetaTasksController::GetCluster(int index) const {
    // An index equal to the cluster count is a legal reached value, since UpdateStates clamps up
    // to it, and it gives null here. Callers have to expect null.
    if (index < 0 || size_t(index) >= _clustersInCurrLocation.size()) return nullptr;
    return _clustersInCurrLocation[size_t(index)].Get();
}

std::vector<MetaGameTask*> MetaTasksController::GetCurrentClusterTasks() const {
    const Cluster* cluster = GetCluster(_reachedClusterIndex);
    return cluster ? cluster->GetTasks() : std::vector<MetaGameTask*>{};
}

std::vector<int> MetaTasksController::GetTasksCountInEveryCluster() const {
    std::vector<int> counts;
    // An empty entry counts as 0 instead of being skipped, so position i still means cluster i.
    for (const auto& ref : _clustersInCurrLocation) counts.push_back(ref ? int(ref->GetTasksCount()) : 0);
    return counts;
}

int MetaTasksController::GetTasksCount() const {
    int total = 0;
    for (int count : GetTasksCountInEveryCluster()) total += count;
    return total;
}

void MetaTasksController::SetVisibilityToUiElementsInLocation(bool visible) {
    for (const auto& ref : _needToGoneWithUI) {
        if (stage::Object* o = ref.Get()) o->SetActive(visible);
    }
}

std::vector<bool> MetaTasksController::ReachedClusterStates() const {
    std::vector<bool> states;
    // One flag per task, in task order, because UpdateStates matches the flags to the tasks by
    // position. A null task holds its place as not done.
    for (const MetaGameTask* task : GetCurrentClusterTasks()) states.push_back(task && task->IsTaskDone());
    return states;
}

// Null tasks don't hold the cluster back, though ReachedClusterStates reports them as false. A
// cluster without tasks counts as done.
bool MetaTasksController::ReachedClusterIsDone() const {
    for (const MetaGameTask* task : GetCurrentClusterTasks()) {
        if (task && !task->IsTaskDone()) return false;
    }
    return true;
}

void MetaTasksController::PassOverEmptyClusters() {
    bool advanced = false;
    // Stops at the last cluster even when that one is empty, so the index stays valid. With task
    // counts 2, 0, 0, 3 and index 1 it steps to 2, then 3, and ends there.
    while (_reachedClusterIndex + 1 < GetClustersCount() && GetCurrentClusterTasks().empty()) {
        stage::Log::Write("META", "cluster " + std::to_string(_reachedClusterIndex) + " of location " +
                                      std::to_string(_locationIndex) + " has no tasks; passed over");
        ++_reachedClusterIndex;
        advanced = true;
    }
    if (advanced) {
        if (MetaProgressController* progress = MetaProgressController::Instance.Get()) {
            progress->UpdateDataForLocation(_locationIndex, _reachedClusterIndex, ReachedClusterStates());
        }
    }
}

void MetaTasksController::UpdateStates(int locationIndex, int reachedClusterIndex, std::vector<bool> tasksStates,
                                       std::vector<ClusterTasksVersionList> choosedVersions) {
    // The restore rewrites the stored flags task by task; one commit, so a kill part-way never
    // leaves the reached cluster's done tasks stored as not done.
    stage::PreferenceStore::Batch batch(GamePreferences::Store());
    _locationIndex = locationIndex;
    // The upper bound is the count itself and means that the whole location is finished: with 3
    // clusters a stored 5 becomes 3, the loop below redoes clusters 0 to 2, and the block for the
    // reached cluster is skipped.
    _reachedClusterIndex = std::clamp(reachedClusterIndex, 0, std::max(0, GetClustersCount()));
    for (int c = 0; c < _reachedClusterIndex && c < GetClustersCount(); ++c) {
        const Cluster* cluster = GetCluster(c);
        if (!cluster) continue;
        const std::vector<MetaGameTask*> tasks = cluster->GetTasks();
        for (size_t i = 0; i < tasks.size(); ++i) {
            MetaGameTask* task = tasks[i];
            if (!task) continue;
            task->CompleteTask(int(i), false);
            if (task->GetTaskType() == MetaTaskType::SELECTION) {
                // Version 0 is used when the stored lists are shorter than the clusters or tasks.
                int version = 0;
                if (size_t(c) < choosedVersions.size() && i < choosedVersions[size_t(c)].versions.size()) {
                    version = choosedVersions[size_t(c)].versions[i];
                }
                task->SetVersion(int(i), version, false);
            }
        }
    }
    if (_reachedClusterIndex < GetClustersCount()) {
        const std::vector<MetaGameTask*> tasks = GetCurrentClusterTasks();
        for (size_t i = 0; i < tasks.size() && i < tasksStates.size(); ++i) {
            if (tasksStates[i] && tasks[i]) tasks[i]->CompleteTask(int(i), false);
        }
    }
    PassOverEmptyClusters();
    batch.Commit();
}

void MetaTasksController::OnTaskCompletedInCluster() {
    // The stars were taken in memory when the purchase began, so their count is saved here, beside
    // the progress they paid for.
    if (CurrenciesController* wallet = CurrenciesController::Instance.Get()) wallet->SaveStarsCount();
    MetaProgressController* progress = MetaProgressController::Instance.Get();
    if (_reachedClusterIndex + 1 >= GetClustersCount()) {
        // The last cluster keeps its done flags too, so its bought tasks are never offered again.
        if (progress) progress->UpdateDataForLocation(_locationIndex, _reachedClusterIndex, ReachedClusterStates());
        return;
    }
    // The flags are read after the index moves. If cluster 1 of 4 is finished, index 2 is stored
    // with the flags of cluster 2; otherwise index 1 stays with its own flags.
    if (ReachedClusterIsDone()) ++_reachedClusterIndex;
    if (progress) progress->UpdateDataForLocation(_locationIndex, _reachedClusterIndex, ReachedClusterStates());
    PassOverEmptyClusters();
}

GraphicConversation* MetaTasksController::Panel() const {
    if (GraphicConversation* panel = _graphicConversation.Get()) return panel;
    const MetaGameController* meta = MetaGameController::Instance.Get();
    return meta ? meta->GetConversationPanel() : nullptr;
}

void MetaTasksController::ShowConversation(int clusterId, std::shared_ptr<Conversation> conversation,
                                           std::shared_ptr<Conversation> localized) {
    DialogSystemController* dialogs = DialogSystemController::Instance.Get();
    // A talk of a cluster behind the reached one closes it, and its end opens the reached one:
    // clusterId 0 with index 1 opens cluster 1. A talk of the reached cluster itself, or of the
    // last one, has no follow-up. A negative clusterId means the location's intro.
    const bool clusterOpened = clusterId < _reachedClusterIndex && _reachedClusterIndex < GetClustersCount();
    const bool intro = clusterId < 0 && _reachedClusterIndex < GetClustersCount();
    std::function<void()> openCluster;
    if (clusterOpened || intro) {
        const stage::Ref<MetaTasksController> self(this);
        // The controller may be gone by the time the talk ends, so it is looked up through self,
        // and the reached index is read then, not now.
        openCluster = [self] {
            MetaTasksController* tasks = self.Get();
            DialogSystemController* system = DialogSystemController::Instance.Get();
            if (!tasks) return;
            // Cleared before the next conversation is set, or the end of that one would run this
            // action again.
            if (system) system->SetOnCompletedAction(nullptr);
            Cluster* cluster = tasks->GetCluster(tasks->_reachedClusterIndex);
            if (MetaGameController* meta = MetaGameController::Instance.Get()) meta->NewClusterStarted();
            if (tasks->_locationIndex == 1 && tasks->_reachedClusterIndex == 0) {
                if (MetaGameplayTutorial* tutorial = MetaGameplayTutorial::Instance.Get()) {
                    tutorial->ShowTasksDialogTutorial(true);
                }
            }
            if (system && cluster && cluster->GetConversation()) {
                system->SetGraphicConversation(tasks->Panel(), cluster->GetConversation(),
                                               cluster->GetConversationLocalized());
            }
        };
    }
    if (!conversation || !dialogs) {
        // Nothing to say: the turn goes on as if it had been said.
        stage::Log::Write("META", "a meta conversation is missing; going on without it");
        if (openCluster) openCluster();
        return;
    }
    // Set before the conversation starts: one that cannot show ends inside the start.
    if (openCluster) dialogs->SetOnCompletedAction(std::move(openCluster));
    dialogs->SetGraphicConversation(Panel(), std::move(conversation), std::move(localized));
}

void MetaTasksController::ShowIntroConversation() {
    // Start may not have run yet when the intro is asked for; running it twice does no harm.
    Start();
    ShowConversation(-1, _introConversation, _introConversationLocalized);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::MetaTasksController, "MetaTasksController")
