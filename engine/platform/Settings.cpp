/*
 * Keeps named JSON values in three layers behind one mutex: built-in, overridden and loaded, where
 * the first layer holding a name wins. Loads and overrides blank refused server addresses before
 * storing, and the typed getters fetch a copy through Lookup and check its type. Built-ins are
 * compared with a file only while it loads, so BuildIn has to come before LoadFile or LoadText for
 * a contradiction to be caught.
 */
#include "engine/platform/Settings.h"

#include "engine/core/Log.h"
#include "engine/net/Url.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <fstream>
#include <mutex>
#include <sstream>

namespace stage {

namespace {

using Json = nlohmann::json;

// The mutex guards all the other fields. It is not recursive, so code already holding it must not
// call Lookup or SetOverride.
struct SettingsState {
    std::mutex mutex;
    Json loaded = Json::object();
    Json overrides = Json::object();
    Json builtIn = Json::object();
    std::string conflict;
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

// Refuses a server address that may not be used; an empty one means "none" and is fine.
void CheckAddress(const std::string& name, Json& value, std::string_view origin) {
    if (!Settings::IsServerAddressName(name) || !value.is_string()) return;
    // This refers into value, so the log line has to be built before value is blanked below.
    const std::string& address = value.get_ref<const std::string&>();
    if (address.empty() || Url::IsAllowedServerAddress(address)) return;
    Log::Write("SETTINGS", std::string(origin) + ": " + name + " refused (" + address +
                               "): server addresses must be https unless on this machine");
    value = "";
}

// The effective value: an override, else the loaded one; null when absent.
Json Lookup(std::string_view name) {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    const std::string key(name);
    // Each hit is returned as a copy, so the caller can go on reading it after the lock is
    // released and another load replaces the layers.
    if (auto it = s.builtIn.find(key); it != s.builtIn.end()) return *it;
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return *it;
    if (auto it = s.loaded.find(key); it != s.loaded.end()) return *it;
    return nullptr;
}

void WrongType(std::string_view name, const char* wanted) {
    Log::Write("SETTINGS", std::string(name) + " is not " + wanted + "; using the default");
}

void SetOverride(std::string_view name, Json value) {
    const std::string key(name);
    CheckAddress(key, value, "override");
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    // Tested under the same lock as the write, so a concurrent BuildIn cannot land between the
    // two.
    if (s.builtIn.contains(key)) {
        Log::Write("SETTINGS", "override of " + key + " refused: it is built into the program");
        return;
    }
    s.overrides[key] = std::move(value);
}

// Why the file's values contradict the built-in ones; empty when they agree or leave them out.
std::string Contradiction(const Json& file, const Json& builtIn, std::string_view origin) {
    for (auto it = builtIn.begin(); it != builtIn.end(); ++it) {
        const auto found = file.find(it.key());
        // A differing type counts too: a built-in "7" against a file's 7 is a contradiction. Only
        // the first mismatch is reported.
        if (found == file.end() || *found == *it) continue;
        return std::string(origin) + " names " + it.key() + " " + found->dump() + ", but this program is " +
               it->dump();
    }
    return {};
}

}  // namespace

bool Settings::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Loading an empty object drops the earlier file's values and conflict through the usual
        // path.
        LoadText("{}", path);
        Log::Write("SETTINGS", "Cannot read " + path + "; using defaults");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path);
}

bool Settings::LoadText(std::string_view json, std::string_view origin) {
    // With exceptions off, bad syntax gives a discarded value instead of a throw.
    Json parsed = Json::parse(json, nullptr, false);
    bool ok = true;
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Write("SETTINGS", std::string(origin) + " is not a JSON object; using defaults");
        parsed = Json::object();
        ok = false;
    }
    for (auto it = parsed.begin(); it != parsed.end(); ++it) CheckAddress(it.key(), it.value(), origin);
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    // Rewritten on each load, so an agreeing file clears an old conflict. Malformed input became
    // an empty object above and cannot contradict, so a false return with no conflict means
    // unusable input.
    s.conflict = Contradiction(parsed, s.builtIn, origin);
    if (!s.conflict.empty()) {
        Log::Write("SETTINGS", s.conflict + "; the file is refused");
        s.loaded = Json::object();
        return false;
    }
    s.loaded = std::move(parsed);
    return ok;
}

std::string Settings::GetString(std::string_view name, std::string_view fallback) {
    const Json value = Lookup(name);
    if (value.is_null()) return std::string(fallback);
    if (!value.is_string()) {
        WrongType(name, "a string");
        return std::string(fallback);
    }
    return value.get<std::string>();
}

long long Settings::GetInt(std::string_view name, long long fallback) {
    const Json value = Lookup(name);
    if (value.is_null()) return fallback;
    // Goes by how the number is stored: 3.0 is parsed as a float and refused, though its fraction
    // is zero.
    if (!value.is_number_integer()) {
        WrongType(name, "an integer");
        return fallback;
    }
    // Non-negative integers are parsed as unsigned, so 9223372036854775808, one past LLONG_MAX,
    // gets this far and would not fit the signed result.
    if (value.is_number_unsigned() && value.get<unsigned long long>() > (unsigned long long)LLONG_MAX) {
        WrongType(name, "an integer in range");
        return fallback;
    }
    return value.get<long long>();
}

double Settings::GetFloat(std::string_view name, double fallback) {
    const Json value = Lookup(name);
    if (value.is_null()) return fallback;
    if (!value.is_number()) {
        WrongType(name, "a number");
        return fallback;
    }
    return value.get<double>();
}

bool Settings::GetBool(std::string_view name, bool fallback) {
    const Json value = Lookup(name);
    if (value.is_null()) return fallback;
    if (!value.is_boolean()) {
        WrongType(name, "true or false");
        return fallback;
    }
    return value.get<bool>();
}

// Ignores type: a value the getters would refuse still counts, while an explicit null does not.
bool Settings::Has(std::string_view name) { return !Lookup(name).is_null(); }

void Settings::OverrideString(std::string_view name, std::string_view value) { SetOverride(name, std::string(value)); }
void Settings::OverrideInt(std::string_view name, long long value) { SetOverride(name, value); }
void Settings::OverrideFloat(std::string_view name, double value) { SetOverride(name, value); }
void Settings::OverrideBool(std::string_view name, bool value) { SetOverride(name, value); }

void Settings::ClearOverrides() {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    s.overrides = Json::object();
}

void Settings::BuildIn(std::string_view name, std::string_view value) {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    s.builtIn[std::string(name)] = std::string(value);
}

std::string Settings::BuiltInConflict() {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    return s.conflict;
}

void Settings::ClearBuiltIns() {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    s.builtIn = Json::object();
    // The conflict goes with the built-ins that caused it, but a refused file's values return only
    // when it is loaded again.
    s.conflict.clear();
}

bool Settings::IsServerAddressName(std::string_view name) {
    return name == "contentBaseAddress" || name == "connectivityProbeAddress" || name == "analyticsCollectorAddress";
}

}  // namespace stage
