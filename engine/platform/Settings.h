#pragma once
#include <string>
#include <string_view>

namespace stage {

// The build settings (assets/settings.json): application identifier, server and page addresses,
// ad unit ids, dates and keys the game reads by name. The launcher may load another file and
// override single values (the play script points the content base at the local server).
//
// Server addresses (the content base, the connectivity probe, the analytics collector) are
// checked when loaded or overridden: one that is not https and not on this machine reads as
// empty, with a "SETTINGS" diagnostic.
//
// A value built into the program (the application identifier, which every stored key starts
// with) is what every read gives whatever the file holds: the file may only confirm it. A file
// that names it with another value or type is refused and BuiltInConflict says why, so the
// launcher can stop instead of starting on someone else's keys.
class Settings {
public:
    static constexpr const char* DEFAULT_FILE = "assets/settings.json";

    // Replaces every loaded value with the file's. A missing or malformed file leaves no values
    // (every read gives its default, built-in values stay) and logs why; returns false then, as
    // for a file contradicting a built-in value. Overrides are kept.
    static bool LoadFile(const std::string& path);
    // The same from text already in memory; `origin` names it in diagnostics.
    static bool LoadText(std::string_view json, std::string_view origin);

    // Typed reads with the caller's default for an absent value or one of another type
    // (logged). Integers read as floats; floats with a fraction do not read as integers.
    static std::string GetString(std::string_view name, std::string_view fallback = {});
    static long long GetInt(std::string_view name, long long fallback = 0);
    static double GetFloat(std::string_view name, double fallback = 0);
    static bool GetBool(std::string_view name, bool fallback = false);
    static bool Has(std::string_view name);

    // Values set in code win over the file until ClearOverrides.
    static void OverrideString(std::string_view name, std::string_view value);
    static void OverrideInt(std::string_view name, long long value);
    static void OverrideFloat(std::string_view name, double value);
    static void OverrideBool(std::string_view name, bool value);
    static void ClearOverrides();

    // The names checked as server addresses.
    static bool IsServerAddressName(std::string_view name);

    // Fixes a value for the program's whole run: loads and overrides cannot change it.
    static void BuildIn(std::string_view name, std::string_view value);
    // Why the last load was refused for contradicting a built-in value; empty when it did not.
    static std::string BuiltInConflict();
    // Forgets every built-in value (tests).
    static void ClearBuiltIns();
};

}  // namespace stage
