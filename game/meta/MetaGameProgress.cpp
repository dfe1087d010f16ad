/*
 * Converts the meta game's progress between its structs and compact JSON text. Reading is
 * tolerant: only text that is not an object with a "progress" array is refused, while a bad field
 * inside an entry falls back to its fresh value. Initial and Parse both size the list to
 * sTotalLocationsCount, so callers can index it by location number.
 */
#include "game/meta/MetaGameProgress.h"

#include <nlohmann/json.hpp>

#include "game/meta/MetaGameLocation.h"

namespace hog {

namespace {

using Json = nlohmann::ordered_json;

// Whole numbers that fit an int; anything else (fractions, huge values, text) reads as absent.
std::optional<int> ReadInt(const Json& value) {
    // The JSON library keeps 1.0 as a floating-point number, so it is refused here although its
    // value is whole.
    if (!value.is_number_integer()) return std::nullopt;
    const auto n = value.get<long long>();
    // The range is checked while the value is still a long long; after the cast to int an overflow
    // could no longer be seen.
    if (n < -2147483648LL || n > 2147483647LL) return std::nullopt;
    return int(n);
}

MetaLocationProgressInfo ReadEntry(const Json& entry) {
    MetaLocationProgressInfo info;
    if (!entry.is_object()) return info;
    if (auto it = entry.find("reachedClusterIndex"); it != entry.end()) {
        if (auto n = ReadInt(*it); n && *n >= 0) info.reachedClusterIndex = *n;
    }
    if (auto it = entry.find("tasksCompletedStates"); it != entry.end() && it->is_array()) {
        // A flag of the wrong kind still takes its place, as false, because the position is the
        // task index: [true, 1, true] reads as true, false, true.
        for (const Json& flag : *it) info.tasksCompletedStates.push_back(flag.is_boolean() && flag.get<bool>());
    }
    if (auto it = entry.find("choosedVersions"); it != entry.end() && it->is_object()) {
        if (auto lists = it->find("locationTasks"); lists != it->end() && lists->is_array()) {
            for (const Json& cluster : *lists) {
                ClusterTasksVersionList versions;
                if (cluster.is_object()) {
                    if (auto v = cluster.find("versions"); v != cluster.end() && v->is_array()) {
                        for (const Json& version : *v) {
                            const auto n = ReadInt(version);
                            // Bad versions become 0 instead of being skipped, which keeps later
                            // tasks aligned: [2, "x", -1, 1] reads as 2, 0, 0, 1. A malformed
                            // cluster likewise adds an empty list below.
                            versions.versions.push_back(n && *n >= 0 ? *n : 0);
                        }
                    }
                }
                info.choosedVersions.locationTasks.push_back(std::move(versions));
            }
        }
    }
    return info;
}

}  // namespace

MetaGameProgress MetaGameProgress::Initial() {
    MetaGameProgress progress;
    progress.progress.resize(size_t(MetaGameLocation::sTotalLocationsCount));
    return progress;
}

std::string MetaGameProgress::ToJson() const {
    // The ordered JSON type writes keys in the order they are inserted, so the order of these
    // initialisers fixes the order in the stored text.
    Json entries = Json::array();
    for (const MetaLocationProgressInfo& info : progress) {
        Json lists = Json::array();
        for (const ClusterTasksVersionList& cluster : info.choosedVersions.locationTasks) {
            lists.push_back(Json{{"versions", cluster.versions}});
        }
        Json flags = Json::array();
        for (bool flag : info.tasksCompletedStates) flags.push_back(flag);
        entries.push_back(Json{{"reachedClusterIndex", info.reachedClusterIndex},
                               {"tasksCompletedStates", flags},
                               {"choosedVersions", Json{{"locationTasks", lists}}}});
    }
    return Json{{"progress", entries}}.dump();
}

std::optional<MetaGameProgress> MetaGameProgress::Parse(const std::string& text) {
    // The false argument turns exceptions off: malformed text gives a discarded value, tested on
    // the next line.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    const auto list = root.find("progress");
    if (list == root.end() || !list->is_array()) return std::nullopt;
    MetaGameProgress progress;
    for (const Json& entry : *list) {
        // Stops reading once all slots are filled, so surplus entries are not even parsed into
        // records.
        if (progress.progress.size() == size_t(MetaGameLocation::sTotalLocationsCount)) break;
        progress.progress.push_back(ReadEntry(entry));
    }
    // Five stored entries, for example, gain three fresh ones at the end.
    progress.progress.resize(size_t(MetaGameLocation::sTotalLocationsCount));
    return progress;
}

}  // namespace hog
