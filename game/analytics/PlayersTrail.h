#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace hog {

// The player trail: one or two characters per economically relevant action, kept under
// "PLAYER_HISTORY_PREF". When it reaches 100 characters its first 99 are sent as
// "players_trail" and it starts again empty (also when analytics is not ready: then they are lost).
class PlayersTrail {
public:
    static constexpr size_t SEND_LENGTH = 100;
    static constexpr size_t SENT_CHARACTERS = 99;

    // Tokens of the table.
    static constexpr const char* BOUGHT_TIME = "X";
    static constexpr const char* LUPE_HINT_USED = "H";
    static constexpr const char* TIME_HINT_USED = "T";
    static constexpr const char* LUPE_HINTS_BOUGHT = "Bh";
    static constexpr const char* TIME_HINTS_BOUGHT = "Bt";
    static constexpr const char* ENERGY_FOR_AD = "A";
    static constexpr const char* ENERGY_20_BOUGHT = "R";
    static constexpr const char* ENERGY_30_BOUGHT = "Y";
    static constexpr const char* ENERGY_REFILLED = "Z";
    static constexpr const char* COINS_PURCHASED = "P5";
    static constexpr const char* NOT_ENOUGH_ENERGY = "E";

    static void Append(const std::string& token);
    static std::string Get();

    // The letter of chapters 0 to 25 ("a" to "z"); none past them, so nothing is appended.
    static std::optional<char> ChapterLetter(int chapter);
    // An episode of the chapter completed: its letter; failed on time: "F" and its letter.
    // Chapters outside 0..25 append nothing at all.
    static void EpisodeCompleted(int chapter);
    static void EpisodeFailed(int chapter);
};

}  // namespace hog
