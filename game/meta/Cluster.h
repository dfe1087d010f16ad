#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

class Conversation;
class MetaGameTask;

// A group of tasks of a meta location that opens together with its conversation; the next one
// opens when every task here is done.
class Cluster : public stage::Component {
public:
    static void Describe(stage::Schema<Cluster>& s);

    std::vector<MetaGameTask*> GetTasks() const;
    size_t GetTasksCount() const { return _tasksForCurrCluster.size(); }
    const std::shared_ptr<Conversation>& GetConversation() const { return _conversation; }
    // Loaded on first use in the player's language.
    std::shared_ptr<Conversation> GetConversationLocalized();

    void SetTasks(std::vector<stage::Ref<MetaGameTask>> tasks) { _tasksForCurrCluster = std::move(tasks); }
    void SetConversation(std::shared_ptr<Conversation> conversation) { _conversation = std::move(conversation); }

protected:
    void Start() override { GetConversationLocalized(); }

private:
    // Configuration
    std::vector<stage::Ref<MetaGameTask>> _tasksForCurrCluster;
    std::shared_ptr<Conversation> _conversation;

    // Run-time state
    std::shared_ptr<Conversation> _conversationLocalized;
};

}  // namespace hog
