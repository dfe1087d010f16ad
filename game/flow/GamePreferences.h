#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/flow/PrefKeys.h"

namespace stage {
class PreferenceStore;
}

namespace hog {

// The game's one preference store, kept in the data folder. Everything persistent goes through
// it. Start-up opens it first; tests open one in a temporary folder instead.
class GamePreferences {
public:
    static constexpr const char* FILE_NAME = "preferences.db";

    // The open store; opens "<data folder>/preferences.db" on first use.
    static stage::PreferenceStore& Store();
    // Opens the store at this path, closing any other.
    static void Open(const std::string& path);
    static void Close();
    static bool IsOpen();

    // Global keys of the vocabulary, read with their absent values.
    static int32_t Get(const IntPref& pref);
    static float Get(const FloatPref& pref);
    static std::string Get(const StringPref& pref);
    // Absent until first written.
    static std::optional<std::string> Get(const OptionalStringPref& pref);
    static bool Has(const PresencePref& pref);

    static void Set(const IntPref& pref, int32_t value);
    static void Set(const FloatPref& pref, float value);
    static void Set(const StringPref& pref, const std::string& value);
    static void Set(const OptionalStringPref& pref, const std::string& value);
    // Records a presence flag (the empty string).
    static void Mark(const PresencePref& pref);

private:
    static std::unique_ptr<stage::PreferenceStore>& Slot();
};

}  // namespace hog
