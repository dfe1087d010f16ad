/*
 * Gives out a group's tasks and its conversation in the player's language. The translation is
 * found by the name of the configured conversation and kept after the first successful load.
 */
#include "game/meta/Cluster.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Schema.h"
#include "game/localization/LocalizedText.h"
#include "game/meta/MetaGameController.h"
#include "game/meta/MetaGameTask.h"
#include "game/meta/MetaGameTaskInfo.h"
#include "game/story/Conversation.h"

namespace hog {

void Cluster::Describe(stage::Schema<Cluster>& s) {
    s.Field("_tasksForCurrCluster", &Cluster::_tasksForCurrCluster);
    s.Field("_conversation", &Cluster::_conversation);
}

// An empty handle stays in the list as null, so positions and size match GetTasksCount and callers
// must check the entries.
std::vector<MetaGameTask*> Cluster::GetTasks() const {
    std::vector<MetaGameTask*> tasks;
    for (const auto& task : _tasksForCurrCluster) tasks.push_back(task.Get());
    return tasks;
}

std::shared_ptr<Conversation> Cluster::GetConversationLocalized() {
    // A load that gives nothing is tried again on the next call. After a success, a later change
    // of language doesn't replace the conversation.
    if (!_conversationLocalized && _conversation) {
        const MetaGameController* meta = MetaGameController::Instance.Get();
        _conversationLocalized = stage::Resources::Load<Conversation>(MetaGameTaskInfo::ConversationPath(
            LocalizedText::TableLanguage(), meta ? meta->GetLocationIndex() : 1, _conversation->GetName()));
    }
    return _conversationLocalized;
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::Cluster, "Cluster")
