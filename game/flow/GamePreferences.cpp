/*
 * Owns the single preference store and reads and writes the global keys through it. Each typed
 * accessor builds its key with PrefKeys::Global and goes through Store(), which opens the default
 * file if nothing is open, so no caller has to open it first.
 */
#include "game/flow/GamePreferences.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/prefs/PreferenceStore.h"

namespace hog {

// The static local is built on the first call, so the slot exists however early it is used.
std::unique_ptr<stage::PreferenceStore>& GamePreferences::Slot() {
    static std::unique_ptr<stage::PreferenceStore> sStore;
    return sStore;
}

// After Close() the next call opens the default file again, even if Open() had been given another
// path.
stage::PreferenceStore& GamePreferences::Store() {
    if (!Slot()) Open(stage::DataFolder::Path() + "/" + FILE_NAME);
    return *Slot();
}

void GamePreferences::Open(const std::string& path) {
    // The old store is destroyed before the new one is built, so the two never overlap on one
    // file. References from Store() dangle from here on.
    Slot().reset();
    Slot() = std::make_unique<stage::PreferenceStore>(path);
    if (!Slot()->IsPersistent()) stage::Log::Write("PREFS", "the game's progress is kept in memory only: " + path);
}

void GamePreferences::Close() { Slot().reset(); }

bool GamePreferences::IsOpen() { return Slot() != nullptr; }

int32_t GamePreferences::Get(const IntPref& pref) { return Store().GetInt(PrefKeys::Global(pref.name), pref.absent); }

float GamePreferences::Get(const FloatPref& pref) {
    return Store().GetFloat(PrefKeys::Global(pref.name), pref.absent);
}

std::string GamePreferences::Get(const StringPref& pref) {
    return Store().GetString(PrefKeys::Global(pref.name), pref.absent);
}

std::optional<std::string> GamePreferences::Get(const OptionalStringPref& pref) {
    const std::string key = PrefKeys::Global(pref.name);
    // The key is tested first so that a stored empty string comes back as "", distinct from never
    // written.
    if (!Store().HasKey(key)) return std::nullopt;
    return Store().GetString(key, "");
}

bool GamePreferences::Has(const PresencePref& pref) { return Store().HasKey(PrefKeys::Global(pref.name)); }

void GamePreferences::Set(const IntPref& pref, int32_t value) { Store().SetInt(PrefKeys::Global(pref.name), value); }

void GamePreferences::Set(const FloatPref& pref, float value) {
    Store().SetFloat(PrefKeys::Global(pref.name), value);
}

void GamePreferences::Set(const StringPref& pref, const std::string& value) {
    Store().SetString(PrefKeys::Global(pref.name), value);
}

void GamePreferences::Set(const OptionalStringPref& pref, const std::string& value) {
    Store().SetString(PrefKeys::Global(pref.name), value);
}

// The value carries nothing: Has() looks only for the key.
void GamePreferences::Mark(const PresencePref& pref) { Store().SetString(PrefKeys::Global(pref.name), ""); }

}  // namespace hog
