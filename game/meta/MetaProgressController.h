#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/meta/MetaGameProgress.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

class MetaGameLocation;

// Owns the meta game's stored progress (how far each location's clusters have come, the done
// flags of the current cluster, the chosen versions): reads it when the scene starts, answers
// the meta game's questions and writes every change back at once. A stored text that cannot be
// read is kept aside under "META_PROGRESS_UNREADABLE" before a fresh record replaces it.
class MetaProgressController : public stage::Component {
public:
    static void Describe(stage::Schema<MetaProgressController>& s);

    static inline stage::Ref<MetaProgressController> Instance;
    static constexpr const char* UNREADABLE_KEY = "META_PROGRESS_UNREADABLE";

    void ReadProgress();
    void SaveMetaGameProgress();

    int GetReachedClusterIndex(int locationIndex) const;
    // The stored lists themselves; an index out of range gives an empty list.
    std::vector<bool>& GetTasksCompletedStates(int locationIndex);
    std::vector<ClusterTasksVersionList>& GetChoosedVersions(int locationIndex);
    void UpdateDataForLocation(int locationIndex, int reachedClusterIndex, const std::vector<bool>& tasksCompletedStates);
    // Gives the location one version list per cluster with one entry per task (the counts of
    // the location now loaded). Lists that already match are kept as they are; others are padded
    // or cut to fit, keeping every stored version. Stored only when something changed.
    void NewLocationIsUnlocked(const MetaGameLocation& location, const std::vector<int>& tasksCountInEveryCluster);
    void NewLocationIsUnlocked(const MetaGameLocation& location);
    // The version of one task, and storing it; out of range reads 0 and writes nothing.
    int GetVersion(int locationIndex, int clusterIndex, int taskIndex) const;
    void SetVersion(int locationIndex, int clusterIndex, int taskIndex, int version);

    const MetaGameProgress& GetProgress() const { return _metaProgress; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    MetaLocationProgressInfo* Entry(int locationIndex);
    const MetaLocationProgressInfo* Entry(int locationIndex) const;

    // Run-time state
    MetaGameProgress _metaProgress = MetaGameProgress::Initial();
    bool _isInstance = false;
};

}  // namespace hog
