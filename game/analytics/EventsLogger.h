#pragma once
#include <cstdint>
#include <string>

namespace hog {

// The one way the game reports what the player does. Events are dropped while the analytics
// service is not ready (never queued), and every sent name starts with the player's language
// code and "_", so each language forms its own stream. The package variants put the current
// package's prefix between the language and the name.
class EventsLogger {
public:
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);
    static void LogEvent(const std::string& name, const std::string& parameter, int32_t value);
    static void LogEvent(const std::string& name, const std::string& parameter, float value);
    static void LogEvent(const std::string& name, const std::string& parameter, double value) {
        LogEvent(name, parameter, float(value));
    }
    // A string literal is a string parameter, not a number.
    static void LogEvent(const std::string& name, const std::string& parameter, const char* value) {
        LogEvent(name, parameter, std::string(value));
    }

    // pkg + name, for the events of the index written with the package prefix.
    static void LogPackageEvent(const std::string& name);
    static void LogPackageEvent(const std::string& name, const std::string& parameter, const std::string& value);
    static void LogPackageEvent(const std::string& name, const std::string& parameter, int32_t value);
    static void LogPackageEvent(const std::string& name, const std::string& parameter, float value);
    static void LogPackageEvent(const std::string& name, const std::string& parameter, double value) {
        LogPackageEvent(name, parameter, float(value));
    }
    static void LogPackageEvent(const std::string& name, const std::string& parameter, const char* value) {
        LogPackageEvent(name, parameter, std::string(value));
    }

    // The name as it is sent: language code, "_", then the name (unchanged before the saved
    // progress exists).
    static std::string SentName(const std::string& name);
    // The current package's prefix in front of the name (none when there is no package).
    static std::string PackageName(const std::string& name);

    // "ch_" + chapter + "_ep_" + episode, the usual "episode_name" value.
    static std::string EpisodeName(int chapter, int episode);
    // The same for the episode the scene flow holds now.
    static std::string CurrentEpisodeName();
    // Blanks replaced by "_" (words and names inside event names and values).
    static std::string WithUnderscores(std::string text);

    // Whether the analytics service has reported itself ready this run.
    static bool CanUseAnalytics();
};

}  // namespace hog
