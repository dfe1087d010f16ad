/*
 * Pins down the exact text of the preference keys, the values read when nothing is stored, and the
 * way values reach the store. A key that changed its form would no longer find what a player has
 * already saved, so the expected strings are written out in full. The last test reads the raw
 * store beside GamePreferences and then opens the file again.
 */
#include <gtest/gtest.h>

#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "support/GameFixture.h"

namespace hog {
namespace {

using PrefKeysTest = testing::GameFixture;

TEST_F(PrefKeysTest, EveryKeyShapeIsFormedExactly) {
    struct Case {
        std::string formed;
        std::string expected;
    };
    // Package and location prefixes stand before the application identifier, a choice name
    // directly after its key. Bare, clue and used-word keys leave the identifier out. Numbers are
    // added without padding, so chapters 12 and 1 end in PROGRESS_PREF12 and PROGRESS_PREF1.
    const Case cases[] = {
        {PrefKeys::Global("coins_pref"), "com.test.cases.coins_pref"},
        {PrefKeys::Package("part1_", "REACHED_CHAPTER_PREF"), "part1_com.test.cases.REACHED_CHAPTER_PREF"},
        {PrefKeys::ChapterProgress("part2_", 12), "part2_com.test.cases.PROGRESS_PREF12"},
        {PrefKeys::ChapterProgress("part2_", 1), "part2_com.test.cases.PROGRESS_PREF1"},
        {PrefKeys::Location("kitchen_", "PASSED_TASKS_COUNT"), "kitchen_com.test.cases.PASSED_TASKS_COUNT"},
        {PrefKeys::Choice("trust_"), "com.test.cases.CHOICES_PREFStrust_"},
        {PrefKeys::Bare("intro_talk"), "intro_talk"},
        {PrefKeys::ClueFound("Old Key", 3), "Old Key3"},
        {PrefKeys::UsedWords(10, 2), "usedWords_10_2"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.formed, c.expected);
}

TEST_F(PrefKeysTest, TheApplicationIdentifierComesFromTheBuildSettings) {
    // The key is formed after the override and must show it, so the identifier cannot be a fixed
    // part of the code.
    stage::Settings::OverrideString("applicationIdentifier", "org.other.build");
    EXPECT_EQ(PrefKeys::Global("stars_pref"), "org.other.build.stars_pref");
}

TEST_F(PrefKeysTest, FreshInstallReadsTheAbsentValues) {
    EXPECT_EQ(GamePreferences::Get(PrefKeys::COINS), 2000);
    EXPECT_EQ(GamePreferences::Get(PrefKeys::LUPE_HINT), 4);
    EXPECT_EQ(GamePreferences::Get(PrefKeys::TIME_HINT), 4);
    EXPECT_EQ(GamePreferences::Get(PrefKeys::STARS), 0);
    EXPECT_EQ(GamePreferences::Get(PrefKeys::MAX_ENERGY), 60);
    EXPECT_EQ(GamePreferences::Get(PrefKeys::REACHED_META_LOCATION), 1);
    EXPECT_EQ(GamePreferences::Get(PrefKeys::SOUND_STATE), 1);
    EXPECT_FLOAT_EQ(GamePreferences::Get(PrefKeys::REMAINING_TIME), 120.f);
    EXPECT_EQ(GamePreferences::Get(PrefKeys::LOCAL_TIME), "0");
    EXPECT_EQ(GamePreferences::Get(PrefKeys::LANGUAGE), "EN");
    EXPECT_EQ(GamePreferences::Get(PrefKeys::LAST_PLAYED_PACKAGE), "");
    // This key has no default and reads as nullopt, unlike the last played package above, which
    // reads as an empty string.
    EXPECT_EQ(GamePreferences::Get(PrefKeys::FIRST_OPEN_DATE), std::nullopt);
    EXPECT_FALSE(GamePreferences::Has(PrefKeys::STARTER_PACK_WAS_BOUGHT));
}

TEST_F(PrefKeysTest, ValuesAreStoredUnderTheirGlobalKeysAndSurviveReopening) {
    GamePreferences::Set(PrefKeys::COINS, 125);
    GamePreferences::Set(PrefKeys::FIRST_OPEN_DATE, "-8585000000000000000");
    GamePreferences::Mark(PrefKeys::CHRISTMAS_EVENT_IS_SHOWED);
    EXPECT_EQ(Store().GetInt(Global("coins_pref"), 0), 125);
    EXPECT_TRUE(Store().HasKey(Global("CHRISTMAS_EVENT_IS_SHOWED")));
    // A mark is stored as an empty string. The fallback "x" tells that apart from a missing key,
    // which would return "x".
    EXPECT_EQ(Store().GetString(Global("CHRISTMAS_EVENT_IS_SHOWED"), "x"), "");

    // Opens the same file again, so the values below have to come from what was written to disk.
    GamePreferences::Open(_folder / GamePreferences::FILE_NAME);
    EXPECT_EQ(GamePreferences::Get(PrefKeys::COINS), 125);
    EXPECT_EQ(GamePreferences::Get(PrefKeys::FIRST_OPEN_DATE), "-8585000000000000000");
    EXPECT_TRUE(GamePreferences::Has(PrefKeys::CHRISTMAS_EVENT_IS_SHOWED));
}

}  // namespace
}  // namespace hog
