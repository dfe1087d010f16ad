#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/meta/MetaGameProgress.h"

namespace stage {
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class Cluster;
class Conversation;
class GraphicConversation;
class MetaGameTask;

// The tasks of one meta location, on the root of its content: which cluster is reached, the
// restore of the location from stored progress, the cluster's advance after each task, and the
// conversations that open the location and its clusters.
class MetaTasksController : public stage::Component {
public:
    static void Describe(stage::Schema<MetaTasksController>& s);

    void UpdateStates(int locationIndex, int reachedClusterIndex, std::vector<bool> tasksStates,
                      std::vector<ClusterTasksVersionList> choosedVersions);
    void OnTaskCompletedInCluster();
    void ShowConversation(int clusterId, std::shared_ptr<Conversation> conversation,
                          std::shared_ptr<Conversation> localized);
    void ShowIntroConversation();
    std::vector<MetaGameTask*> GetCurrentClusterTasks() const;
    std::vector<int> GetTasksCountInEveryCluster() const;
    int GetClustersCount() const { return int(_clustersInCurrLocation.size()); }
    int GetTasksCount() const;
    void SetVisibilityToUiElementsInLocation(bool visible);
    int GetReachedClusterIndex() const { return _reachedClusterIndex; }
    Cluster* GetCluster(int index) const;

protected:
    void Start() override;

private:
    std::vector<bool> ReachedClusterStates() const;
    bool ReachedClusterIsDone() const;
    // A reached cluster without tasks can never be finished: it is passed over at once.
    void PassOverEmptyClusters();
    GraphicConversation* Panel() const;

    // Configuration
    stage::Ref<GraphicConversation> _graphicConversation;
    std::shared_ptr<Conversation> _introConversation;
    std::vector<stage::Ref<Cluster>> _clustersInCurrLocation;
    std::vector<stage::Ref<stage::Object>> _needToGoneWithUI;

    // Run-time state
    int _reachedClusterIndex = 0;
    int _locationIndex = 1;
    std::shared_ptr<Conversation> _introConversationLocalized;
};

}  // namespace hog
