#pragma once
#include <optional>
#include <string>
#include <string_view>

// The game's shared vocabulary: the enums every subsystem passes around. Numeric values are
// stored and sent in analytics, so they never change.
namespace hog {

// The four chapter packages. The constant's name also names the package's folder in the
// download cache and is stored as the main menu's last page.
enum class PackageType { PART_1 = 0, CASES = 1, CHRISTMAS = 2, PART_2 = 3 };

// What happened in an episode, queued for the packages screen to replay.
enum class PlayersActions {
    EPISODE_COMPLETED = 0,
    EPISODE_FAILED = 1,
    CLUE_FOUND = 2,
    NEED_TO_SHOW_RATE_DIALOG = 3,
    PART_1_ENDED = 4,
    PART_2_ENDED = 5,
    NEED_TO_SHOW_CHRISTMAS_EVENT = 6,
    NEED_TO_SHOW_METAGAME_TUTORIAL = 7,
    NEED_TO_GIVE_A_CHAPTER_GIFT = 8,
    NEED_TO_SHOW_FOLLOW_DIALOG = 9,
};

// When a conversation is shown.
enum class AppearingMoment {
    CHAPTER_FIRST_TIME = 0,
    EPISODE_START = 1,
    EPISODE_END = 2,
    MINIGAME_START = 3,
    MINIGAME_END = 4,
    MAIN_MENU = 5,
    BEFORE_CLUE_DIALOG = 6,
    AFTER_CLUE_DIALOG = 7,
    FROM_CUTSCENE = 8,
    META_GAME = 9,
};

// The ten languages every text ships in.
enum class AvailableLanguages { EN = 0, RU = 1, IT = 2, DE = 3, PT = 4, ES = 5, JA = 6, ZH = 7, KO = 8, FR = 9 };

// The play mode an episode is authored with; every mode plays as the standard word list.
enum class GameType { STANDART = 0, SILHOUETTE = 1, PAIRS = 2, SINGLE_WORD = 3, ONE_FROM_TWO = 4, SHUFFLED_LETTERS = 5 };

// What a reward hands out: "lupe" is the magnifier hint, "time" the hourglass hint.
enum class RewardItemType { COIN = 0, LUPE_HINT = 1, TIME_HINT = 2, ENERGY = 3 };

// The rooms of the agency building and its surroundings in the meta game.
enum class MetaGameLocationType {
    OUTDOOR = 0,
    RECEPTION = 1,
    OFFICE = 2,
    KITCHEN = 3,
    LABORATORY = 4,
    RESTROOM = 5,
    BALCONY = 6,
};

// What a meta-game task does to its location.
enum class MetaTaskType { REPAIR = 0, CLEANING = 1, GARDENING = 2, SELECTION = 3, UNLOCK = 4 };

// Why a content download failed.
enum class ErrorCode { NO_INTERNET_CONNECTION = 0, SOMETHING_WENT_WRONG = 1, NO_ENOUGH_SPACE = 2 };

// "PART_1" for PART_1: the cache folder and menu page name of a package. Unknown values give "".
std::string_view PackageTypeName(PackageType type);
std::optional<PackageType> PackageTypeFromName(std::string_view name);

// "EN" for EN; "" for a value outside the enum.
std::string_view AvailableLanguagesName(AvailableLanguages language);

}  // namespace hog
