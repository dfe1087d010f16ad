#pragma once
#include <optional>
#include <string>
#include <vector>

namespace hog {

// The meta game's stored progress, one record per location slot, as the JSON text kept under
// "META_PROGRESS". Field names are the JSON keys: stored data, never rename one.
struct ClusterTasksVersionList {
    // One entry per task of the cluster: a selection task's chosen version, 0 for the others.
    std::vector<int> versions;
};

struct VersionsList {
    // One entry per cluster of the location; empty until the location has been shown.
    std::vector<ClusterTasksVersionList> locationTasks;
};

struct MetaLocationProgressInfo {
    // The location's current cluster (0-based); every cluster below it is done.
    int reachedClusterIndex = 0;
    // Done flags of the current cluster's tasks; an index past the end is not done.
    std::vector<bool> tasksCompletedStates;
    VersionsList choosedVersions;
};

struct MetaGameProgress {
    // Entry i belongs to location i (1..7); entry 0 belongs to none.
    std::vector<MetaLocationProgressInfo> progress;

    // Eight fresh entries.
    static MetaGameProgress Initial();
    // The compact stored form: no white space, fields in declaration order.
    std::string ToJson() const;
    // The stored text read back; nothing when it is not this record at all. Fewer than eight
    // entries are padded with fresh ones, more are dropped; fields of the wrong kind read as
    // their fresh values.
    static std::optional<MetaGameProgress> Parse(const std::string& text);
};

}  // namespace hog
