#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace hog {

// A stored integer with the value a fresh install reads.
struct IntPref {
    std::string_view name;
    int32_t absent;
};
// An integer whose absent value its owner works out (the maximum energy, a package's first
// chapter).
struct OwnedIntPref {
    std::string_view name;
};
struct FloatPref {
    std::string_view name;
    float absent;
};
struct StringPref {
    std::string_view name;
    std::string_view absent;
};
// A string that means nothing until it has been written once: readers test for it first.
struct OptionalStringPref {
    std::string_view name;
};
// A flag tested only for existence; written as the integer 1 or the empty string.
struct PresencePref {
    std::string_view name;
};

// Every key the game keeps in its preference store, and how keys are formed. Four shapes:
// global keys ("<application identifier>.<name>"), package keys (a package's prefix followed by
// a global key), location keys (a meta location's prefix followed by a global key) and bare
// keys (authored identifiers used as they are). Stored keys are save data: never rename one.
class PrefKeys {
public:
    // --- Global keys
    static constexpr IntPref COINS{"coins_pref", 2000};
    static constexpr OwnedIntPref ENERGY{"energy_pref"};  // absent: the maximum energy
    static constexpr IntPref MAX_ENERGY{"max_energy_pref", 60};
    static constexpr IntPref STARS{"stars_pref", 0};
    static constexpr IntPref TIME_HINT{"time_hint_pref", 4};
    static constexpr IntPref LUPE_HINT{"lupe_hint_pref", 4};
    // The date-time's 64-bit stored form in decimal.
    static constexpr StringPref LOCAL_TIME{"LOCAL_TIME", "0"};
    static constexpr FloatPref REMAINING_TIME{"REMAINING_TIME", 120};
    static constexpr OptionalStringPref FIRST_OPEN_DATE{"FIRST_OPEN_DATE"};
    // Written upper-case, read back lower-cased.
    static constexpr StringPref LANGUAGE{"LANGUAGE_PREF", "EN"};
    // "MainMenu" or the name of a package type.
    static constexpr StringPref LAST_PLAYED_PACKAGE{"LAST_PLAYED_PACKAGE_PREF", ""};
    static constexpr StringPref PLAYER_HISTORY{"PLAYER_HISTORY_PREF", ""};
    static constexpr IntPref REFILL_TUTORIAL_SHOWS{"REFILL_TUTORIAL_SHOWS", 0};
    static constexpr PresencePref STARTER_PACK_WAS_BOUGHT{"STARTER_PACK_WAS_BOUGHT"};
    static constexpr IntPref REWARD_INDEX{"REWARD_INDEX_PREF", 0};
    static constexpr IntPref SOUND_STATE{"SOUND_STATE", 1};
    static constexpr IntPref MUSIC_STATE{"MUSIC_STATE", 1};
    static constexpr IntPref VOICEOVER_STATE{"VOICEOVER_STATE", 1};
    static constexpr IntPref CHRISTMAS_PACKAGE_IS_UNLOCKED{"CHRISTMAS_PACKAGE_IS_UNLOCKED", 0};
    static constexpr IntPref CHRISTMAS_EVENT_IS_ENDED{"CHRISTMAS_EVENT_IS_ENDED", 0};
    static constexpr PresencePref CHRISTMAS_EVENT_IS_SHOWED{"CHRISTMAS_EVENT_IS_SHOWED"};
    static constexpr OptionalStringPref META_PROGRESS{"META_PROGRESS"};
    static constexpr IntPref REACHED_META_LOCATION{"REACHED_META_LOCATION", 1};
    static constexpr PresencePref META_START_TUTORIAL_COMPLETED{"META_START_TUTORIAL_COMPLETED"};
    static constexpr PresencePref BASEMENT_WAKINGG_UP_CUTSCENE_IS_PASSED{"BASEMENT_WAKINGG_UP_CUTSCENE_IS_PASSED"};
    static constexpr PresencePref SURGERY_MINIGAME_IS_PASSED{"SURGERY_MINIGAME_IS_PASSED"};
    // Followed by a choice conversation's prefix: the version the player chose.
    static constexpr IntPref CHOICES{"CHOICES_PREFS", 1};

    // --- Reward bookkeeping (global keys: this name followed by a reward's identity)
    // Present once that reward's goods are in the wallet; written with them.
    static constexpr std::string_view REWARD_GRANTED{"REWARD_GRANTED_"};
    // The chapter bundle index a shown gift took and has not granted yet.
    static constexpr std::string_view REWARD_PENDING{"REWARD_PENDING_"};

    // --- Package keys (after the package's prefix)
    static constexpr OwnedIntPref REACHED_CHAPTER{"REACHED_CHAPTER_PREF"};  // absent: the package's first chapter
    static constexpr IntPref LAST_PLAYED_CHAPTER{"LAST_PLAYED_CHAPTER_PREF", 0};
    // Followed by the chapter number: the index of the next episode to play.
    static constexpr IntPref PROGRESS{"PROGRESS_PREF", 0};

    // --- Location keys (after the location's prefix)
    static constexpr IntPref LOCATION_IS_UNLOCKED{"LOCATION_IS_UNLOCKED", 0};
    static constexpr IntPref PASSED_TASKS_COUNT{"PASSED_TASKS_COUNT", 0};

    // --- Forming keys
    // The build setting "applicationIdentifier".
    static std::string ApplicationIdentifier();
    // "<application identifier>.<name>".
    static std::string Global(std::string_view name);
    // The package's prefix followed by the global key.
    static std::string Package(std::string_view prefName, std::string_view name);
    // The location's prefix followed by the global key.
    static std::string Location(std::string_view locationPrefix, std::string_view name);
    // An authored identifier used as it is (a conversation id, a tool id).
    static std::string Bare(std::string_view identifier) { return std::string(identifier); }

    // A package's reached episode of one chapter: "PROGRESS_PREF" then the chapter in decimal.
    static std::string ChapterProgress(std::string_view prefName, int chapterNumber);
    // The version chosen in a choice conversation.
    static std::string Choice(std::string_view choicePrefix);
    // A clue found in a chapter: the clue's word then the chapter number (bare).
    static std::string ClueFound(std::string_view clueWord, int chapterNumber);
    // The placement history of one difficulty level in one chapter (bare).
    static std::string UsedWords(int chapterNumber, int difficultyLevel);
};

}  // namespace hog
