/*
 * Gathers short action tokens in one stored string and sends it as a single event once it is long
 * enough. Append does all the writing, and the episode methods only choose its token. The string
 * lives in the preferences, so it carries over between runs.
 */
#include "game/analytics/PlayersTrail.h"

#include "engine/core/Log.h"
#include "game/analytics/EventsLogger.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"

namespace hog {

std::string PlayersTrail::Get() {
    return GamePreferences::IsOpen() ? GamePreferences::Get(PrefKeys::PLAYER_HISTORY) : std::string();
}

void PlayersTrail::Append(const std::string& token) {
    if (!GamePreferences::IsOpen()) {
        stage::Log::Write("TRAIL", "no preference store; '" + token + "' is not kept");
        return;
    }
    const std::string trail = GamePreferences::Get(PrefKeys::PLAYER_HISTORY) + token;
    GamePreferences::Set(PrefKeys::PLAYER_HISTORY, trail);
    // Counts characters, not tokens: 99 characters plus "Bh" make 101, of which 99 are sent and
    // the last two are dropped by the reset below.
    if (trail.size() < SEND_LENGTH) return;
    EventsLogger::LogEvent("players_trail", "trail", trail.substr(0, SENT_CHARACTERS));
    GamePreferences::Set(PrefKeys::PLAYER_HISTORY, std::string());
}

std::optional<char> PlayersTrail::ChapterLetter(int chapter) {
    constexpr const char* letters = "abcdefghijklmnopqrstuvwxyz";
    if (chapter < 0 || chapter >= 26) return std::nullopt;
    return letters[chapter];
}

void PlayersTrail::EpisodeCompleted(int chapter) {
    if (const auto letter = ChapterLetter(chapter)) Append(std::string(1, *letter));
}

void PlayersTrail::EpisodeFailed(int chapter) {
    if (const auto letter = ChapterLetter(chapter)) Append(std::string("F") + *letter);
}

}  // namespace hog
