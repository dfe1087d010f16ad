#pragma once
#include <array>
#include <functional>
#include <string>

#include "game/flow/SharedTypes.h"

namespace hog {

// One room of the agency in the meta game: its number, key prefix and task count, and the two
// facts stored under its own keys (unlocked, tasks passed). The seven records are made on the
// first use of the registry and live for the whole run.
class MetaGameLocation {
public:
    // One more than the locations: the length of the stored per-location progress list, whose
    // slot 0 belongs to no location.
    static constexpr int sTotalLocationsCount = 8;

    static MetaGameLocation& Outdoor();
    static MetaGameLocation& Reception();
    static MetaGameLocation& Office();
    static MetaGameLocation& Kitchen();
    static MetaGameLocation& Laboratory();
    static MetaGameLocation& Restroom();
    static MetaGameLocation& Balcony();
    // The seven in index order.
    static std::array<MetaGameLocation*, 7>& Locations();

    // Indexes are 1-based; one out of range gives Outdoor.
    static MetaGameLocation& GetLocationByIndex(int index);
    // Any value other than RECEPTION..BALCONY gives Outdoor.
    static MetaGameLocation& GetLocationByType(MetaGameLocationType type);
    // Reads every record's stored values again (a test's fresh store, a new data folder).
    static void ReloadStoredValues();

    MetaGameLocationType GetType() const { return _type; }
    int GetLocationIndex() const { return _index; }
    // For diagnostics only: no screen shows it.
    const std::string& GetName() const { return _name; }
    const std::string& GetPrefPrefix() const { return _prefPrefix; }
    int GetTotalTasksCount() const { return _totalTasksCount; }
    bool IsUnlocked() const { return _isUnlocked; }
    int GetPassedTasksCount() const { return _passedTasksCount; }

    bool AllLevelsArePassed() const { return _passedTasksCount == _totalTasksCount; }
    float GetCompletedPercent() const;
    float GetOneStepFillAmount() const { return 1.0f / float(_totalTasksCount); }
    bool IsLast() const { return _index + 1 == sTotalLocationsCount; }

    // Unlocked for good; the first time logs "location_unlocked" and, for Outdoor, fetches
    // the next location ahead.
    void Unlock();
    // One more task done (bought, never restored): counted and stored, the next location
    // fetched ahead while it is missing.
    void OnTaskCompleted(const std::function<void()>& onAllPassed = {});

private:
    MetaGameLocation(MetaGameLocationType type, int index, std::string name, std::string prefPrefix, int total);
    void ReadStoredValues();

    MetaGameLocationType _type;
    int _index;
    std::string _name;
    std::string _prefPrefix;
    int _totalTasksCount;
    bool _isUnlocked = false;
    int _passedTasksCount = 0;
};

}  // namespace hog
