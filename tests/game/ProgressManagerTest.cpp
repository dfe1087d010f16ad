/*
 * Checks how progress is stored for each package and read back through ProgressManager's static
 * calls. The fixture supplies a packages controller, which decides the package meant when a call
 * names none, and a ProgressManager object. Tests write through one side and read through the
 * other, by package or by raw key, to show that packages do not share values. The rest covers
 * language codes, a world without a controller, and which instance holds the slot.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"
#include "game/flow/ProgressManager.h"
#include "support/GameFixture.h"

namespace hog {
namespace {

class ProgressManagerTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        controller = MakePackagesController();
        stage::Object::Create("Progress")->AddComponent<ProgressManager>();
    }
    PackagesController* controller = nullptr;
};

// Part one begins at chapter 0 and part two at 1, so the value for an absent key depends on the
// package.
TEST_F(ProgressManagerTest, FreshInstallStartsEveryPackageAtItsOwnFirstChapter) {
    EXPECT_EQ(ProgressManager::GetReachedChapterNumber(part1.get()), 0);
    EXPECT_EQ(ProgressManager::GetReachedChapterNumber(part2.get()), 1);
    for (int chapter : {0, 1, 12}) EXPECT_EQ(ProgressManager::GetReachedEpisodeNumber(chapter, part2.get()), 0);
    EXPECT_EQ(ProgressManager::GetLastPlayedChapterNumber(), 0);
    EXPECT_FALSE(ProgressManager::IsChapterPassed());
}

TEST_F(ProgressManagerTest, ValuesLandUnderThePackagesPrefixedKeys) {
    ProgressManager::SetReachedEpisodeNumber(12, 5, part2.get());
    ProgressManager::SetReachedEpisodeNumber(1, 3, part2.get());
    ProgressManager::SetReachedChapterNumber(4, part2.get());
    ProgressManager::SetLastPlayedChapterNumber(3, part2.get());
    // The fallback of -1 tells a missing key from a stored 0. Chapters 12 and 1 are both written
    // to show that their keys stay apart.
    EXPECT_EQ(Store().GetInt("p2_" + Global("PROGRESS_PREF12"), -1), 5);
    EXPECT_EQ(Store().GetInt("p2_" + Global("PROGRESS_PREF1"), -1), 3);
    EXPECT_EQ(Store().GetInt("p2_" + Global("REACHED_CHAPTER_PREF"), -1), 4);
    EXPECT_EQ(Store().GetInt("p2_" + Global("LAST_PLAYED_CHAPTER_PREF"), -1), 3);
    // PART_1 keeps its own progress under the same key names.
    EXPECT_EQ(ProgressManager::GetReachedEpisodeNumber(12, part1.get()), 0);
    EXPECT_EQ(ProgressManager::GetReachedChapterNumber(part1.get()), 0);
    EXPECT_EQ(ProgressManager::GetLastPlayedChapterNumber(part1.get()), 0);
}

TEST_F(ProgressManagerTest, NoPackageMeansTheCurrentOne) {
    controller->SetPackageInfo(part2);
    // Written without a package while part two is current, so it must be found under part two and
    // stay out of part one.
    ProgressManager::SetReachedEpisodeNumber(2, 7);
    EXPECT_EQ(ProgressManager::GetReachedEpisodeNumber(2, part2.get()), 7);
    EXPECT_EQ(ProgressManager::GetReachedEpisodeNumber(2, part1.get()), 0);
    controller->SetPackageInfo(part1);
    EXPECT_EQ(ProgressManager::GetReachedEpisodeNumber(2), 0);
}

TEST_F(ProgressManagerTest, APackageIsPassedWhenItsReachedChapterReachesItsCount) {
    // Part two counts 18 chapters: 17 is still one short, while 18 reaches the count and passes.
    ProgressManager::SetReachedChapterNumber(17, part2.get());
    EXPECT_FALSE(ProgressManager::IsChapterPassed(part2.get()));
    ProgressManager::SetReachedChapterNumber(18, part2.get());
    EXPECT_TRUE(ProgressManager::IsChapterPassed(part2.get()));
}

TEST_F(ProgressManagerTest, LanguageIsReadLowerCasedAndOnlyPlainCodesFormPaths) {
    struct Case {
        const char* stored;
        const char* expected;
    };
    // The row with nullptr must come first, since it needs the preference to be absent and every
    // later row stores one. Four letters are accepted and nine are not; slashes, dots and an empty
    // text fall back to "en", not to the "ptbr" stored before them.
    const Case cases[] = {
        {nullptr, "en"}, {"JA", "ja"}, {"ru", "ru"}, {"PTBR", "ptbr"},
        {"../../etc", "en"}, {"en/x", "en"}, {"", "en"}, {"ABCDEFGHI", "en"},
    };
    stage::LogCapture quiet;
    for (const Case& c : cases) {
        if (c.stored) GamePreferences::Set(PrefKeys::LANGUAGE, c.stored);
        EXPECT_EQ(ProgressManager::GetLanguage(), c.expected) << (c.stored ? c.stored : "(absent)");
    }
}

TEST_F(ProgressManagerTest, WithoutAnyPackageReadsGiveFreshValuesAndWritesNothing) {
    // Takes away the controller, and with it any current package. The write of 3 must then be
    // dropped with a message and the read must give 0.
    stage::World::Destroy(controller->GetObject());
    StepFrames(1, 0.1f);
    stage::LogCapture log;
    ProgressManager::SetReachedEpisodeNumber(0, 3);
    EXPECT_EQ(ProgressManager::GetReachedEpisodeNumber(0), 0);
    EXPECT_TRUE(log.Contains("FLOW", "no current package"));
}

TEST_F(ProgressManagerTest, SurvivesSceneLoadsAndTheLatestInstanceTakesTheSlot) {
    ProgressManager* first = ProgressManager::instance.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetObject()->IsSurviving());
    // A newcomer replaces the holder here, whereas LevelLoaderManager removes it as a duplicate.
    // The slot is compared without stepping a frame, so it must change as the component is added.
    auto* second = stage::Object::Create("Progress 2")->AddComponent<ProgressManager>();
    EXPECT_EQ(ProgressManager::instance.Get(), second);
}

}  // namespace
}  // namespace hog
