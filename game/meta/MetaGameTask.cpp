/*
 * Carries out a task's completion and its choice of version, and supplies the task's texts and
 * icons. CompleteTask runs the completion effect found on the same object, then tells the
 * MetaGameController, all inside one store batch; SignalTaskEnd later passes the closing
 * conversation to that controller. For selection tasks, SetVersion shows the child whose position
 * equals the version, records the choice with MetaProgressController and makes the shown items
 * long-pressable. A long press leads back into CompleteTask with the remembered task index.
 */
#include "game/meta/MetaGameTask.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Sprite.h"
#include "game/analytics/EventsLogger.h"
#include "game/flow/GamePreferences.h"
#include "game/localization/LocalizedText.h"
#include "game/meta/ICompleteTask.h"
#include "game/meta/LongPressOnSelectionTasks.h"
#include "game/meta/MetaGameController.h"
#include "game/meta/MetaGameTaskInfo.h"
#include "game/meta/MetaProgressController.h"
#include "game/story/Conversation.h"

namespace hog {

void MetaGameTask::Describe(stage::Schema<MetaGameTask>& s) {
    s.Field("_clusterId", &MetaGameTask::_clusterId);
    s.Field("_metaInfo", &MetaGameTask::_metaInfo);
    s.Field("_type", &MetaGameTask::_type);
    s.Field("_icons", &MetaGameTask::_icons);
    s.Field("_needToAnimateChilds", &MetaGameTask::_needToAnimateChilds);
    s.Field("_needToAnimate", &MetaGameTask::_needToAnimate);
    s.Field("_needToGone", &MetaGameTask::_needToGone);
    s.State("_isTaskDone", &MetaGameTask::_isTaskDone);
    s.State("_taskIndex", &MetaGameTask::_taskIndex);
    s.State("_versionNumber", &MetaGameTask::_versionNumber);
    s.State("_isFromLongPress", &MetaGameTask::_isFromLongPress);
    s.Method("CompleteFromLongPress", &MetaGameTask::CompleteFromLongPress);
}

void MetaGameTask::Configure(int clusterId, std::shared_ptr<MetaGameTaskInfo> info, MetaTaskType type) {
    _clusterId = clusterId;
    _metaInfo = std::move(info);
    _type = type;
}

void MetaGameTask::Start() {
    // Selection tasks leave before the localized info is loaded; GetDescription loads it when
    // first asked.
    if (_type == MetaTaskType::SELECTION) {
        // Nothing of a selection shows before the player has chosen; a restored choice stays.
        if (_restoredFromProgress) return;
        for (size_t i = 0; i < GetObject()->GetChildCount(); ++i) GetObject()->GetChild(i)->SetActive(false);
        return;
    }
    LoadLocalizedInfo();
}

void MetaGameTask::LoadLocalizedInfo() {
    // The loaded info is kept for later calls. A load that gives nothing leaves the pointer null,
    // so the next call tries again and GetDescription meanwhile uses the base info.
    if (_localizedMetaInfo || !_metaInfo) return;
    const MetaGameController* meta = MetaGameController::Instance.Get();
    // The location on show decides the folder; the info's own index serves only when there is no
    // controller.
    const int location = meta ? meta->GetLocationIndex() : _metaInfo->GetLocationIndex();
    _localizedMetaInfo = stage::Resources::Load<MetaGameTaskInfo>(
        MetaGameTaskInfo::TaskPath(LocalizedText::TableLanguage(), location, GetInfoName()));
}

std::string MetaGameTask::GetInfoName() const { return _metaInfo ? _metaInfo->GetName() : std::string(); }

std::string MetaGameTask::GetDescription() {
    LoadLocalizedInfo();
    if (_localizedMetaInfo) return _localizedMetaInfo->GetDescription();
    return _metaInfo ? _metaInfo->GetDescription() : std::string();
}

int MetaGameTask::GetStarsCount() const { return _metaInfo ? _metaInfo->GetStarsCount() : 0; }

std::shared_ptr<stage::Sprite> MetaGameTask::GetIconForTask() const {
    return _icons.empty() ? nullptr : _icons.front().Get();
}

std::vector<std::shared_ptr<stage::Sprite>> MetaGameTask::GetSpritesForTask() const {
    std::vector<std::shared_ptr<stage::Sprite>> sprites;
    for (const auto& icon : _icons) sprites.push_back(icon.Get());
    return sprites;
}

std::shared_ptr<Conversation> MetaGameTask::GetTaskEndConversation() const {
    return _metaInfo ? _metaInfo->GetConversation() : nullptr;
}

std::shared_ptr<Conversation> MetaGameTask::GetTaskEndConversationLocalized() const {
    return _metaInfo ? _metaInfo->GetConversationLocalized() : nullptr;
}

void MetaGameTask::CompleteTask(int taskIndex, bool withAnimation) {
    // The stars taken, the task's progress and its count land together or not at all: a game
    // killed here never keeps the price without the task, nor the task without the price.
    stage::PreferenceStore::Batch batch(GamePreferences::Store());
    // Objects this task replaces are hidden before the effect runs, on restored and animated
    // completions alike.
    for (const auto& gone : _needToGone) {
        if (stage::Object* o = gone.Get()) o->SetActive(false);
    }
    // Remembered for CompleteFromLongPress, which has no index of its own to pass.
    _taskIndex = taskIndex;
    _isTaskDone = true;
    MetaGameController* meta = MetaGameController::Instance.Get();
    ICompleteTask* effect = GetObject()->GetComponent<ICompleteTask>();
    if (effect) {
        effect->Complete(taskIndex, withAnimation);
    } else {
        stage::Log::Write("META", "task \"" + GetInfoName() + "\" has no completion effect; it completes without one");
    }
    // An unlock task does not close the dialog from here; the other kinds do, before the cluster
    // is told.
    if (meta && _type != MetaTaskType::UNLOCK) meta->CloseTasksDialog();
    if (meta) meta->OnTaskCompletedInCluster();
    // Restoring without animation and re-opening by long press are not new completions, so neither
    // is logged or reported as a first one.
    if (withAnimation && !_isFromLongPress) {
        const int location = meta ? meta->GetLocationIndex() : 0;
        EventsLogger::LogEvent("meta_task_completed", "location_name",
                               "loc_" + std::to_string(location) + "_task_" + GetInfoName());
        if (meta) meta->TaskCompletedForTheFirstTime();
    }
    // Committed before the conversation can start, so the completion is already stored by then.
    batch.Commit();
    // Without an effect there is nothing to watch: the conversation follows at once.
    if (!effect && withAnimation) SignalTaskEnd();
}

void MetaGameTask::SignalTaskEnd() {
    if (MetaGameController* meta = MetaGameController::Instance.Get()) {
        // GetClusterId is the configured id less one: a task set to cluster 1 reports 0, matching
        // the 0-based clusters of the stored progress.
        meta->OnTaskAnimationEnd(GetClusterId(), GetTaskEndConversation(), GetTaskEndConversationLocalized());
    }
}

void MetaGameTask::SetVersion(int taskIndex, int versionNumber, bool withAnimation) {
    _versionNumber = versionNumber;
    // Set on every choice, not only a restored one. If Start runs after this call, the flag stops
    // it from hiding the chosen child again.
    _restoredFromProgress = true;
    stage::Object* self = GetObject();
    stage::Object* chosen = nullptr;
    for (size_t i = 0; i < self->GetChildCount(); ++i) {
        stage::Object* child = self->GetChild(i);
        // With three children and version 1, child 0 goes off, child 1 on and child 2 off. A
        // number that matches no child, such as the initial -1, leaves them all hidden.
        const bool isChosen = int(i) == versionNumber;
        child->SetActive(isChosen);
        if (isChosen) chosen = child;
    }
    MetaGameController* meta = MetaGameController::Instance.Get();
    if (chosen) {
        std::vector<stage::Object*> items;
        // Either the parts of the chosen version are animated and pressed one by one, or the
        // version as a whole.
        if (_needToAnimateChilds) {
            for (size_t i = 0; i < chosen->GetChildCount(); ++i) items.push_back(chosen->GetChild(i));
        } else {
            items.push_back(chosen);
        }
        for (stage::Object* item : items) {
            // The controller is called even when nothing should move; _needToAnimate can veto the
            // animation but not request it.
            if (meta) meta->ChangeObjectAnimation(item, withAnimation && _needToAnimate);
            MakeLongPressable(*item);
        }
    } else {
        stage::Log::Write("META", "task \"" + GetInfoName() + "\" has no version " + std::to_string(versionNumber));
    }
    if (MetaProgressController* progress = MetaProgressController::Instance.Get()) {
        progress->SetVersion(meta ? meta->GetLocationIndex() : 1, GetClusterId(), taskIndex, versionNumber);
    }
}

void MetaGameTask::MakeLongPressable(stage::Object& item) const {
    // Choosing the same version again finds the component in place, so an item never gets a second
    // one from here.
    if (item.GetComponent<LongPressOnSelectionTasks>()) return;
    item.AddComponent<LongPressOnSelectionTasks>();
    // The box is only added where the item has no collider of any kind, which leaves an existing
    // shape in use.
    if (!item.GetComponent<stage::Collider2D>()) item.AddComponent<stage::BoxCollider2D>();
}

void MetaGameTask::CompleteFromLongPress() {
    // A task not yet done has no completion to re-open, and its _taskIndex would still be the
    // default 0.
    if (!_isTaskDone) return;
    // Must be set before the call, since CompleteTask reads it to skip the event and the
    // first-time report. The animation is still requested.
    _isFromLongPress = true;
    CompleteTask(_taskIndex, true);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::MetaGameTask, "MetaGameTask")
