/*
 * Saves a variable's value before its first change and puts it back on destruction. The process
 * has one environment, so other threads must not read it meanwhile.
 */
#include "tests/engine/platform/ScopedEnvironment.h"

#include <cstdlib>

ScopedEnvironment::~ScopedEnvironment() {
    for (const auto& [name, value] : _saved) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
}

void ScopedEnvironment::Remember(const std::string& name) {
    // Only the first value is kept; a second change would otherwise save the test's own value.
    // `nullopt` records that the variable was unset.
    if (_saved.count(name)) return;
    const char* old = std::getenv(name.c_str());
    _saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
}

void ScopedEnvironment::Set(const std::string& name, const std::string& value) {
    Remember(name);
    setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnvironment::Clear(const std::string& name) {
    Remember(name);
    unsetenv(name.c_str());
}
