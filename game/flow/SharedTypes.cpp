/*
 * Gives the shared enums their text forms in two ways: small name tables for direct lookup in
 * code, and registrations that pair constants with names for the engine's type registry. The
 * lookup functions use the enum value as an array index, and the reverse lookup turns an array
 * index back into an enum value, so table order and numeric values are tied together. The
 * functions keep no state. A new package or language must be added to the enum, its name table and
 * its registration alike.
 */
#include "game/flow/SharedTypes.h"

#include "engine/assets/TypeRegistry.h"

namespace hog {

namespace {

// Position is the enum value: PACKAGE_NAMES[2] must stay the name of CHRISTMAS, whose value is 2.
// Reordering entries or inserting one in the middle would silently give packages each other's
// names, in both directions of the lookup.
constexpr std::string_view PACKAGE_NAMES[] = {"PART_1", "CASES", "CHRISTMAS", "PART_2"};
// The same rule holds in AvailableLanguages order: index 3 is "DE" because DE is 3. The order is
// not alphabetical, so a new code goes at the end, together with the next enum value.
constexpr std::string_view LANGUAGE_NAMES[] = {"EN", "RU", "IT", "DE", "PT", "ES", "JA", "ZH", "KO", "FR"};

}  // namespace

std::string_view PackageTypeName(PackageType type) {
    const int index = static_cast<int>(type);
    // Both ends are checked because an enum cast from a number can hold a value that has no
    // constant. PART_2 is 3, passes as 3 < 4 and gives "PART_2"; 4 or -1 gives an empty view. The
    // size is cast to int to keep the comparison signed.
    if (index < 0 || index >= static_cast<int>(std::size(PACKAGE_NAMES))) return {};
    // The view points at a string literal, so it stays valid for the whole run.
    return PACKAGE_NAMES[index];
}

// Searches in order for an exact, case-sensitive match: "PART_2" is found at i = 3 and becomes
// PackageType::PART_2, while "part_2" gives nullopt, which the caller has to handle.
std::optional<PackageType> PackageTypeFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(PACKAGE_NAMES); ++i) {
        if (PACKAGE_NAMES[i] == name) return static_cast<PackageType>(i);
    }
    return std::nullopt;
}

// Works like PackageTypeName over the other table: ZH is 7 and gives "ZH", while 10 is past the
// last entry and gives an empty view. LanguagesController stores the result as the language code,
// so the spellings must match those in its LANGUAGES table.
std::string_view AvailableLanguagesName(AvailableLanguages language) {
    const int index = static_cast<int>(language);
    if (index < 0 || index >= static_cast<int>(std::size(LANGUAGE_NAMES))) return {};
    return LANGUAGE_NAMES[index];
}

}  // namespace hog

// Each pair names its constant outright, so the pairing does not depend on position as it does in
// the arrays above. The spelling still has to agree with PACKAGE_NAMES, or one package would go by
// two names.
STAGE_REGISTER_ENUM(hog::PackageType, "PackageType",
                    {{"PART_1", hog::PackageType::PART_1},
                     {"CASES", hog::PackageType::CASES},
                     {"CHRISTMAS", hog::PackageType::CHRISTMAS},
                     {"PART_2", hog::PackageType::PART_2}})

STAGE_REGISTER_ENUM(hog::PlayersActions, "PlayersActions",
                    {{"EPISODE_COMPLETED", hog::PlayersActions::EPISODE_COMPLETED},
                     {"EPISODE_FAILED", hog::PlayersActions::EPISODE_FAILED},
                     {"CLUE_FOUND", hog::PlayersActions::CLUE_FOUND},
                     {"NEED_TO_SHOW_RATE_DIALOG", hog::PlayersActions::NEED_TO_SHOW_RATE_DIALOG},
                     {"PART_1_ENDED", hog::PlayersActions::PART_1_ENDED},
                     {"PART_2_ENDED", hog::PlayersActions::PART_2_ENDED},
                     {"NEED_TO_SHOW_CHRISTMAS_EVENT", hog::PlayersActions::NEED_TO_SHOW_CHRISTMAS_EVENT},
                     {"NEED_TO_SHOW_METAGAME_TUTORIAL", hog::PlayersActions::NEED_TO_SHOW_METAGAME_TUTORIAL},
                     {"NEED_TO_GIVE_A_CHAPTER_GIFT", hog::PlayersActions::NEED_TO_GIVE_A_CHAPTER_GIFT},
                     {"NEED_TO_SHOW_FOLLOW_DIALOG", hog::PlayersActions::NEED_TO_SHOW_FOLLOW_DIALOG}})

STAGE_REGISTER_ENUM(hog::AppearingMoment, "AppearingMoment",
                    {{"CHAPTER_FIRST_TIME", hog::AppearingMoment::CHAPTER_FIRST_TIME},
                     {"EPISODE_START", hog::AppearingMoment::EPISODE_START},
                     {"EPISODE_END", hog::AppearingMoment::EPISODE_END},
                     {"MINIGAME_START", hog::AppearingMoment::MINIGAME_START},
                     {"MINIGAME_END", hog::AppearingMoment::MINIGAME_END},
                     {"MAIN_MENU", hog::AppearingMoment::MAIN_MENU},
                     {"BEFORE_CLUE_DIALOG", hog::AppearingMoment::BEFORE_CLUE_DIALOG},
                     {"AFTER_CLUE_DIALOG", hog::AppearingMoment::AFTER_CLUE_DIALOG},
                     {"FROM_CUTSCENE", hog::AppearingMoment::FROM_CUTSCENE},
                     {"META_GAME", hog::AppearingMoment::META_GAME}})

STAGE_REGISTER_ENUM(hog::AvailableLanguages, "AvailableLanguages",
                    {{"EN", hog::AvailableLanguages::EN},
                     {"RU", hog::AvailableLanguages::RU},
                     {"IT", hog::AvailableLanguages::IT},
                     {"DE", hog::AvailableLanguages::DE},
                     {"PT", hog::AvailableLanguages::PT},
                     {"ES", hog::AvailableLanguages::ES},
                     {"JA", hog::AvailableLanguages::JA},
                     {"ZH", hog::AvailableLanguages::ZH},
                     {"KO", hog::AvailableLanguages::KO},
                     {"FR", hog::AvailableLanguages::FR}})

STAGE_REGISTER_ENUM(hog::GameType, "GameType",
                    {{"STANDART", hog::GameType::STANDART},
                     {"SILHOUETTE", hog::GameType::SILHOUETTE},
                     {"PAIRS", hog::GameType::PAIRS},
                     {"SINGLE_WORD", hog::GameType::SINGLE_WORD},
                     {"ONE_FROM_TWO", hog::GameType::ONE_FROM_TWO},
                     {"SHUFFLED_LETTERS", hog::GameType::SHUFFLED_LETTERS}})

STAGE_REGISTER_ENUM(hog::RewardItemType, "RewardItemType",
                    {{"COIN", hog::RewardItemType::COIN},
                     {"LUPE_HINT", hog::RewardItemType::LUPE_HINT},
                     {"TIME_HINT", hog::RewardItemType::TIME_HINT},
                     {"ENERGY", hog::RewardItemType::ENERGY}})

STAGE_REGISTER_ENUM(hog::MetaGameLocationType, "MetaGameLocationType",
                    {{"OUTDOOR", hog::MetaGameLocationType::OUTDOOR},
                     {"RECEPTION", hog::MetaGameLocationType::RECEPTION},
                     {"OFFICE", hog::MetaGameLocationType::OFFICE},
                     {"KITCHEN", hog::MetaGameLocationType::KITCHEN},
                     {"LABORATORY", hog::MetaGameLocationType::LABORATORY},
                     {"RESTROOM", hog::MetaGameLocationType::RESTROOM},
                     {"BALCONY", hog::MetaGameLocationType::BALCONY}})

STAGE_REGISTER_ENUM(hog::MetaTaskType, "MetaTaskType",
                    {{"REPAIR", hog::MetaTaskType::REPAIR},
                     {"CLEANING", hog::MetaTaskType::CLEANING},
                     {"GARDENING", hog::MetaTaskType::GARDENING},
                     {"SELECTION", hog::MetaTaskType::SELECTION},
                     {"UNLOCK", hog::MetaTaskType::UNLOCK}})

STAGE_REGISTER_ENUM(hog::ErrorCode, "ErrorCode",
                    {{"NO_INTERNET_CONNECTION", hog::ErrorCode::NO_INTERNET_CONNECTION},
                     {"SOMETHING_WENT_WRONG", hog::ErrorCode::SOMETHING_WENT_WRONG},
                     {"NO_ENOUGH_SPACE", hog::ErrorCode::NO_ENOUGH_SPACE}})
