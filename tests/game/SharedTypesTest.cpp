/*
 * Checks the enums shared by content, saved values and events: first the registered names against
 * their numbers, then the functions that turn a value into its name and back.
 */
#include <gtest/gtest.h>

#include "engine/assets/TypeRegistry.h"
#include "game/flow/SharedTypes.h"

namespace hog {
namespace {

// Content names the constants; stored values and events carry the numbers. Both must stay put.
TEST(SharedTypes, EnumsAreRegisteredWithTheirStoredNumbers) {
    struct Case {
        std::type_index type;
        const char* enumName;
        const char* valueName;
        int64_t number;
    };
    // The numbers do not follow from the names, so each is written out: PART_2 is 3 and comes
    // after CHRISTMAS at 2. Renumbering an enum would give values already stored a different
    // meaning.
    const Case cases[] = {
        {typeid(PackageType), "PackageType", "PART_2", 3},
        {typeid(PackageType), "PackageType", "CHRISTMAS", 2},
        {typeid(PlayersActions), "PlayersActions", "NEED_TO_GIVE_A_CHAPTER_GIFT", 8},
        {typeid(PlayersActions), "PlayersActions", "NEED_TO_SHOW_FOLLOW_DIALOG", 9},
        {typeid(AppearingMoment), "AppearingMoment", "META_GAME", 9},
        {typeid(AvailableLanguages), "AvailableLanguages", "FR", 9},
        {typeid(AvailableLanguages), "AvailableLanguages", "ZH", 7},
        {typeid(RewardItemType), "RewardItemType", "ENERGY", 3},
        {typeid(MetaGameLocationType), "MetaGameLocationType", "BALCONY", 6},
        {typeid(MetaTaskType), "MetaTaskType", "UNLOCK", 4},
        {typeid(ErrorCode), "ErrorCode", "NO_ENOUGH_SPACE", 2},
    };
    for (const Case& c : cases) {
        const stage::EnumInfo* info = stage::TypeRegistry::FindEnum(c.type);
        // Has to stop the test on failure, because info is dereferenced on the next lines.
        ASSERT_NE(info, nullptr) << c.enumName;
        EXPECT_EQ(info->name, c.enumName);
        EXPECT_EQ(info->ValueOf(c.valueName), c.number) << c.valueName;
    }
}

TEST(SharedTypes, PackageNamesRoundTripAndUnknownValuesGiveNothing) {
    // Goes from value to name and back, so a name changed on one side only makes the comparison
    // fail.
    for (PackageType type : {PackageType::PART_1, PackageType::CASES, PackageType::CHRISTMAS, PackageType::PART_2}) {
        EXPECT_EQ(PackageTypeFromName(PackageTypeName(type)), type);
    }
    EXPECT_EQ(PackageTypeName(PackageType::PART_1), "PART_1");
    // An unknown number gives an empty name, while an unknown name below gives nullopt; callers
    // have to test for the two differently.
    EXPECT_EQ(PackageTypeName(static_cast<PackageType>(7)), "");
    EXPECT_EQ(PackageTypeFromName("MainMenu"), std::nullopt);
    EXPECT_EQ(AvailableLanguagesName(AvailableLanguages::KO), "KO");
    // A negative value must be turned away as well, not just one beyond the last name.
    EXPECT_EQ(AvailableLanguagesName(static_cast<AvailableLanguages>(-1)), "");
}

}  // namespace
}  // namespace hog
