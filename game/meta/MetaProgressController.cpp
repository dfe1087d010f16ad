/*
 * Holds the meta progress record in memory and stores it as JSON in the game preferences.
 * ReadProgress must run before anything saves, because until then the record holds initial values
 * that would overwrite the stored ones. Lookups by location go through Entry, which checks the
 * index. UpdateDataForLocation, SetVersion and NewLocationIsUnlocked save their own changes, but
 * the two getters that hand out lists by reference do not notice edits, so a caller who changes a
 * list must call SaveMetaGameProgress.
 */
#include "game/meta/MetaProgressController.h"

#include "engine/assets/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/meta/MetaGameController.h"
#include "game/meta/MetaGameLocation.h"

namespace hog {

namespace {
// Stand in for the stored lists when a location index is out of range, since those getters must
// return a reference to something. They are shared by all such calls and are not part of the saved
// record.
std::vector<bool> sNoFlags;
std::vector<ClusterTasksVersionList> sNoVersions;
}  // namespace

void MetaProgressController::Describe(stage::Schema<MetaProgressController>& s) {
    s.Method("ReadProgress", &MetaProgressController::ReadProgress);
    s.Method("SaveMetaGameProgress", &MetaProgressController::SaveMetaGameProgress);
}

void MetaProgressController::Awake() { _isInstance = stage::ClaimSingleInstance(Instance, this); }

void MetaProgressController::OnDestroy() {
    if (_isInstance && Instance.Get() == this) Instance = {};
}

void MetaProgressController::ReadProgress() {
    const std::optional<std::string> stored = GamePreferences::Get(PrefKeys::META_PROGRESS);
    if (stored) {
        if (std::optional<MetaGameProgress> parsed = MetaGameProgress::Parse(*stored)) {
            _metaProgress = std::move(*parsed);
            return;
        }
        // Kept for a later look; the player goes on from a fresh record rather than not at all.
        stage::Log::Write("META", "the stored meta progress cannot be read; it is kept aside and progress starts afresh");
        // The raw text must be copied aside before the save below replaces it under its usual key.
        GamePreferences::Store().SetString(PrefKeys::Global(UNREADABLE_KEY), *stored);
    }
    // Reached both when nothing is stored and when the stored text cannot be read.
    _metaProgress = MetaGameProgress::Initial();
    SaveMetaGameProgress();
}

void MetaProgressController::SaveMetaGameProgress() {
    GamePreferences::Set(PrefKeys::META_PROGRESS, _metaProgress.ToJson());
}

// The location index is used unshifted, so location 1 is the second element. The pointer leads
// into the current record and must not be kept across ReadProgress, which replaces it.
MetaLocationProgressInfo* MetaProgressController::Entry(int locationIndex) {
    if (locationIndex < 0 || size_t(locationIndex) >= _metaProgress.progress.size()) return nullptr;
    return &_metaProgress.progress[size_t(locationIndex)];
}

const MetaLocationProgressInfo* MetaProgressController::Entry(int locationIndex) const {
    if (locationIndex < 0 || size_t(locationIndex) >= _metaProgress.progress.size()) return nullptr;
    return &_metaProgress.progress[size_t(locationIndex)];
}

int MetaProgressController::GetReachedClusterIndex(int locationIndex) const {
    const MetaLocationProgressInfo* entry = Entry(locationIndex);
    // An index out of range also reads 0, the same answer as a location still at cluster 0.
    return entry ? entry->reachedClusterIndex : 0;
}

std::vector<bool>& MetaProgressController::GetTasksCompletedStates(int locationIndex) {
    MetaLocationProgressInfo* entry = Entry(locationIndex);
    // Emptied on each use, so that nothing a caller wrote into it earlier shows up again.
    if (!entry) return sNoFlags = {};
    return entry->tasksCompletedStates;
}

std::vector<ClusterTasksVersionList>& MetaProgressController::GetChoosedVersions(int locationIndex) {
    MetaLocationProgressInfo* entry = Entry(locationIndex);
    if (!entry) return sNoVersions = {};
    return entry->choosedVersions.locationTasks;
}

void MetaProgressController::UpdateDataForLocation(int locationIndex, int reachedClusterIndex,
                                                   const std::vector<bool>& tasksCompletedStates) {
    MetaLocationProgressInfo* entry = Entry(locationIndex);
    if (!entry) return;
    entry->reachedClusterIndex = reachedClusterIndex;
    entry->tasksCompletedStates = tasksCompletedStates;
    SaveMetaGameProgress();
}

void MetaProgressController::NewLocationIsUnlocked(const MetaGameLocation& location,
                                                   const std::vector<int>& tasksCountInEveryCluster) {
    MetaLocationProgressInfo* entry = Entry(location.GetLocationIndex());
    if (!entry) return;
    auto& lists = entry->choosedVersions.locationTasks;
    // If the stored lists hold 2 and 3 versions and the counts are 2, 4 and 1, the second list
    // gains one 0, a third list with one 0 is added, and the record is saved once.
    bool changed = lists.size() != tasksCountInEveryCluster.size();
    lists.resize(tasksCountInEveryCluster.size());
    for (size_t c = 0; c < lists.size(); ++c) {
        // A negative count is taken as 0; converted directly to size_t it would become a huge
        // size.
        const size_t count = size_t(std::max(0, tasksCountInEveryCluster[c]));
        if (lists[c].versions.size() != count) {
            // Resizing works at the end of the list: earlier tasks keep their versions, new ones
            // start at version 0, and surplus ones are dropped.
            lists[c].versions.resize(count, 0);
            changed = true;
        }
    }
    if (changed) SaveMetaGameProgress();
}

void MetaProgressController::NewLocationIsUnlocked(const MetaGameLocation& location) {
    const MetaGameController* meta = MetaGameController::Instance.Get();
    // The counts come from the running MetaGameController, so they fit only the location it holds.
    NewLocationIsUnlocked(location, meta ? meta->GetTasksCountInEveryCluster() : std::vector<int>{});
}

int MetaProgressController::GetVersion(int locationIndex, int clusterIndex, int taskIndex) const {
    const MetaLocationProgressInfo* entry = Entry(locationIndex);
    // Negative indexes are refused before the casts to size_t, which would turn them into large
    // positive ones.
    if (!entry || clusterIndex < 0 || taskIndex < 0) return 0;
    const auto& lists = entry->choosedVersions.locationTasks;
    if (size_t(clusterIndex) >= lists.size()) return 0;
    const auto& versions = lists[size_t(clusterIndex)].versions;
    return size_t(taskIndex) < versions.size() ? versions[size_t(taskIndex)] : 0;
}

void MetaProgressController::SetVersion(int locationIndex, int clusterIndex, int taskIndex, int version) {
    MetaLocationProgressInfo* entry = Entry(locationIndex);
    if (!entry || clusterIndex < 0 || taskIndex < 0) return;
    auto& lists = entry->choosedVersions.locationTasks;
    // Storing a version never creates a slot; NewLocationIsUnlocked must have sized the lists
    // first.
    if (size_t(clusterIndex) >= lists.size() || size_t(taskIndex) >= lists[size_t(clusterIndex)].versions.size()) {
        stage::Log::Write("META", "no stored version slot for task " + std::to_string(taskIndex) + " of cluster " +
                                      std::to_string(clusterIndex));
        return;
    }
    lists[size_t(clusterIndex)].versions[size_t(taskIndex)] = version;
    SaveMetaGameProgress();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::MetaProgressController, "MetaProgressController")
