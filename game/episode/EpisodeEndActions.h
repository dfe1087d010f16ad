#pragma once
#include <string>

namespace hog {

// What the episode's end dialogs do in the game around them: the package's events with the
// played episode's name, the player trail, and the market's coins page when coins are short.
class EpisodeEndActions {
public:
    // Trail length at which the trail is sent and started afresh, and how much of it is sent.
    static constexpr size_t TRAIL_SEND_LENGTH = 100;
    static constexpr size_t TRAIL_SENT_CHARACTERS = 99;

    // "ch_" C "_ep_" E, the played chapter and episode of the scene flow.
    static std::string EpisodeName();
    // The same numbers without the "_" before "ep_", as the bought-time event sends them.
    static std::string EpisodeNameWithoutSeparator();
    // Logs the current package's prefix + name with one string parameter, the language code in
    // front; nothing while the analytics service is not ready.
    static void LogPackageEvent(const std::string& name, const std::string& parameter, const std::string& value);
    static void LogPackageEvent(const std::string& name, const std::string& parameter, int value);
    static void LogPackageEvent(const std::string& name, const std::string& parameter, double value);
    // Appends the token to the stored trail; at 100 characters the trail is sent and emptied.
    static void AppendToTrail(const std::string& token);
    // Opens the market over the episode on its coins page; skipped with a line when the scene
    // has no market.
    static void OpenMarketInCoinsTab();
};

}  // namespace hog
