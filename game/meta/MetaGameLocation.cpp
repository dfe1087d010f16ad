/*
 * Keeps the seven fixed location records and mirrors two numbers of each, the unlocked flag and
 * the passed task count, from the preference store. The records are built on the first call of
 * Locations, and every lookup goes through that one array, so all callers share the same objects.
 * Unlock and OnTaskCompleted change the record in memory, write the new value to the store and may
 * ask the download controller for more content.
 */
#include "game/meta/MetaGameLocation.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/analytics/EventsLogger.h"
#include "game/content/AssetLoader.h"
#include "game/content/DownloadableContentController.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"

namespace hog {


MetaGameLocation::MetaGameLocation(MetaGameLocationType type, int index, std::string name, std::string prefPrefix,
                                   int total)
    : _type(type), _index(index), _name(std::move(name)), _prefPrefix(std::move(prefPrefix)), _totalTasksCount(total) {
    ReadStoredValues();
}

// With the store not yet open, both members keep what they hold, which is locked and 0 for a new
// record. ReloadStoredValues has to run once the store is open to pick up the real values.
void MetaGameLocation::ReadStoredValues() {
    if (!GamePreferences::IsOpen()) return;
    stage::PreferenceStore& store = GamePreferences::Store();
    // An absent key reads as 0, so a location counts as locked until Unlock has written 1.
    _isUnlocked = store.GetInt(PrefKeys::Location(_prefPrefix, PrefKeys::LOCATION_IS_UNLOCKED.name), 0) == 1;
    _passedTasksCount = store.GetInt(PrefKeys::Location(_prefPrefix, PrefKeys::PASSED_TASKS_COUNT.name), 0);
}

MetaGameLocation& MetaGameLocation::Outdoor() { return *Locations()[0]; }
MetaGameLocation& MetaGameLocation::Reception() { return *Locations()[1]; }
MetaGameLocation& MetaGameLocation::Office() { return *Locations()[2]; }
MetaGameLocation& MetaGameLocation::Kitchen() { return *Locations()[3]; }
MetaGameLocation& MetaGameLocation::Laboratory() { return *Locations()[4]; }
MetaGameLocation& MetaGameLocation::Restroom() { return *Locations()[5]; }
MetaGameLocation& MetaGameLocation::Balcony() { return *Locations()[6]; }

std::array<MetaGameLocation*, 7>& MetaGameLocation::Locations() {
    // Built once by the lambda; the records are static too, so the pointers stay valid after it
    // returns. The order matters twice: GetLocationByIndex reads slot index - 1, while
    // GetLocationByType uses the enum value itself as the slot.
    static std::array<MetaGameLocation*, 7> registry = [] {
        using T = MetaGameLocationType;
        static MetaGameLocation outdoor(T::OUTDOOR, 1, "Office Outdoor", "outdoor_", 13);
        static MetaGameLocation reception(T::RECEPTION, 2, "Reception", "reception_", 18);
        static MetaGameLocation office(T::OFFICE, 3, "Ilka's Office", "office_", 20);
        static MetaGameLocation kitchen(T::KITCHEN, 4, "Kitchen", "kitchen_", 21);
        static MetaGameLocation laboratory(T::LABORATORY, 5, "Laboratory", "laboratory_", 16);
        static MetaGameLocation restroom(T::RESTROOM, 6, "Restroom", "restroom_", 16);
        static MetaGameLocation balcony(T::BALCONY, 7, "Balcony", "balcony_", 12);
        return std::array<MetaGameLocation*, 7>{&outdoor, &reception, &office, &kitchen, &laboratory, &restroom, &balcony};
    }();
    return registry;
}

MetaGameLocation& MetaGameLocation::GetLocationByIndex(int index) {
    // Index 7 gives slot 6, Balcony; 0 and 8 both fall back to Outdoor, so the array is never read
    // out of bounds.
    if (index < 1 || index > int(Locations().size())) return Outdoor();
    return *Locations()[size_t(index - 1)];
}

MetaGameLocation& MetaGameLocation::GetLocationByType(MetaGameLocationType type) {
    const int value = int(type);
    if (value < int(MetaGameLocationType::RECEPTION) || value > int(MetaGameLocationType::BALCONY)) return Outdoor();
    return *Locations()[size_t(value)];
}

void MetaGameLocation::ReloadStoredValues() {
    for (MetaGameLocation* location : Locations()) location->ReadStoredValues();
}

float MetaGameLocation::GetCompletedPercent() const {
    // A stored count above the total is held at 100 here. Otherwise 5 of Outdoor's 13 tasks give
    // 500 / 13, about 38.5.
    if (_passedTasksCount >= _totalTasksCount) return 100.0f;
    return float(_passedTasksCount) * 100.0f / float(_totalTasksCount);
}

void MetaGameLocation::Unlock() {
    // The event and the download request belong to the change from locked to unlocked; a repeated
    // call only writes the flag again.
    if (!_isUnlocked) {
        EventsLogger::LogEvent("location_unlocked", "location_name", _prefPrefix);
        if (_type == MetaGameLocationType::OUTDOOR) {
            if (DownloadableContentController* downloads = DownloadableContentController::Instance.Get()) {
                downloads->MetaGamePlayed(1, true);
            }
        }
    }
    _isUnlocked = true;
    GamePreferences::Store().SetInt(PrefKeys::Location(_prefPrefix, PrefKeys::LOCATION_IS_UNLOCKED.name), 1);
}

void MetaGameLocation::OnTaskCompleted(const std::function<void()>& onAllPassed) {
    _passedTasksCount += 1;
    // Equality makes the callback fire on the task that reaches the total, not on later ones. It
    // runs with the new count in memory but before that count is written below.
    if (_passedTasksCount == _totalTasksCount && onAllPassed) onAllPassed();
    const AssetLoader* loader = AssetLoader::Instance.Get();
    // Without a loader the next location counts as missing, so the request still goes out. Balcony
    // is left out because nothing follows it. The call passes this location's own index, not the
    // next one's.
    const bool nextIsHere = loader && loader->MetaLocationFileExists(_index + 1);
    if (_type != MetaGameLocationType::BALCONY && !nextIsHere) {
        if (DownloadableContentController* downloads = DownloadableContentController::Instance.Get()) {
            downloads->MetaGamePlayed(_index, true);
        }
    }
    GamePreferences::Store().SetInt(PrefKeys::Location(_prefPrefix, PrefKeys::PASSED_TASKS_COUNT.name),
                                    _passedTasksCount);
}

}  // namespace hog
