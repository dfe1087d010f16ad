/*
 * Checks the seasonal event card, from its countdown text and end date up to its behaviour on the
 * real packages screen. The plain tests call ChristmasChapterItem's static functions directly. The
 * screen tests pin the UTC clock at a chosen distance from the event's end, store progress and
 * preferences, and only then boot and tap. What the card remembers between boots, such as being
 * shown, unlocked or ended, is kept in GamePreferences, so several tests stop the game and boot
 * again to see its effect.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"
#include "engine/platform/Settings.h"
#include "game/economy/CurrenciesController.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PackagesController.h"
#include "game/flow/PrefKeys.h"
#include "game/menus/ChristmasChapterItem.h"
#include "tests/game/packages/PackagesSceneFixture.h"

namespace hog {
namespace {

constexpr const char* EVENT = "PackagesCanvas/ChristmasEvent";
constexpr const char* BUTTON = "PackagesCanvas/ChristmasEvent/ChristmasButton";
// The button and the dialog each have a countdown label, and the tests expect the same text in
// both.
constexpr const char* MAIN_TIME = "PackagesCanvas/ChristmasEvent/ChristmasButton/Countdown/Text";
constexpr const char* DIALOG = "PackagesCanvas/ChristmasEvent/ChristmasDialog";
constexpr const char* DIALOG_TIME = "PackagesCanvas/ChristmasEvent/ChristmasDialog/Card/Countdown";
// The dialog card has three faces: start before the event is unlocked, play after that, and ended
// once the time has run out.
constexpr const char* START_FACE = "PackagesCanvas/ChristmasEvent/ChristmasDialog/Card/StartState";
constexpr const char* START_BUTTON = "PackagesCanvas/ChristmasEvent/ChristmasDialog/Card/StartState/StartButton";
constexpr const char* PLAY_FACE = "PackagesCanvas/ChristmasEvent/ChristmasDialog/Card/PlayState";
constexpr const char* ENDED_FACE = "PackagesCanvas/ChristmasEvent/ChristmasDialog/Card/EndedState";
constexpr const char* SHINE = "PackagesCanvas/ChristmasEvent/ChristmasDialog/Card/GiftShine";

// Adds the parts up in ticks, so Span(0, 2, 3, 4) is 7384 seconds. A negative part gives a
// negative span, which stands for a moment after the end.
stage::TimeSpan Span(int days, int hours, int minutes = 0, int seconds = 0) {
    return stage::TimeSpan(days * stage::TimeSpan::TICKS_PER_DAY + hours * stage::TimeSpan::TICKS_PER_HOUR +
                           minutes * stage::TimeSpan::TICKS_PER_MINUTE + seconds * stage::TimeSpan::TICKS_PER_SECOND);
}

TEST(SeasonalCountdown, DaysAndHoursThenAClockThenZeros) {
    struct Case {
        stage::TimeSpan left;
        const char* text;
    };
    // The rows sit on the edges of the format. Exactly 24 hours still reads "1d 0h", while one
    // second less switches to "23:59:59". With days left the minutes are dropped, so 3 days and 40
    // minutes read "3d 0h". Time past the end stays at zeros and never shows a minus sign.
    const Case cases[] = {
        {Span(12, 5), "12d 5h"},
        {Span(3, 0, 40), "3d 0h"},
        {Span(1, 0), "1d 0h"},
        {Span(0, 23, 59, 59), "23:59:59"},
        {Span(0, 2, 3, 4), "02:03:04"},
        {Span(0, 0, 0, 1), "00:00:01"},
        {Span(0, 0), "00:00:00"},
        {stage::TimeSpan(-stage::TimeSpan::TICKS_PER_SECOND), "00:00:00"},
        {Span(-2, 0), "00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(ChristmasChapterItem::CountdownText(c.left), c.text);
}

TEST(SeasonalEndDate, TheSettingElseTheCardsOwnDate) {
    stage::LogCapture quiet;
    stage::Settings::OverrideString(ChristmasChapterItem::END_DATE_SETTING, "2027-01-15");
    EXPECT_EQ(ChristmasChapterItem::EndMoment(), *stage::DateTime::ParseDate("2027-01-15"));
    // Text that does not parse as a date must give the card's built-in date, 2024-01-15, not an
    // error or the previous override.
    stage::Settings::OverrideString(ChristmasChapterItem::END_DATE_SETTING, "next winter");
    EXPECT_EQ(ChristmasChapterItem::EndMoment(), *stage::DateTime::ParseDate("2024-01-15"));
    stage::Settings::OverrideString(ChristmasChapterItem::END_DATE_SETTING, "");
    EXPECT_EQ(ChristmasChapterItem::EndMoment(), *stage::DateTime::ParseDate("2024-01-15"));
    // Overrides are set through static calls and outlive this test's body, so they are cleared for
    // the tests that follow.
    stage::Settings::ClearOverrides();
}

// The real packages screen with a clock the test sets: the card by reached chapter and time left.
class SeasonalCardTest : public testing::PackagesSceneFixture {
protected:
    // The base set-up runs first because part1Package is used right after it. Chapters 1 to 5 get
    // reached episode 8 here, while the reached chapter is left to Boot, since it is what the
    // tests vary.
    void SetUp() override {
        PackagesSceneFixture::SetUp();
        christmas = stage::Resources::Load<PackageInfo>("Packages/ChristmasPackage");
        ASSERT_NE(christmas, nullptr);
        ProgressManager::SetReachedEpisodeNumber(0, 2, part1Package.get());
        for (int chapter = 1; chapter < 6; ++chapter) ProgressManager::SetReachedEpisodeNumber(chapter, 8, part1Package.get());
    }
    void TearDown() override {
        // The clock is shared static state; an empty function removes the pinned one so that it
        // does not leak into later tests.
        stage::DateTime::SetUtcClock({});
        PackagesSceneFixture::TearDown();
    }
    // The clock stands this long before the event's end.
    static void LeftUntilTheEnd(stage::TimeSpan left) {
        // The tick is worked out once and captured by value, so time stands still while frames run
        // and the countdown texts can be compared exactly. For an end at midnight on 15 January,
        // Span(12, 5) puts the clock at 19:00 on 2 January.
        const std::int64_t at = (ChristmasChapterItem::EndMoment() - left).ToUniversalTime().Ticks();
        stage::DateTime::SetUtcClock([at] { return at; });
    }
    // Stops any running game first, so a test can call it twice. The reached chapter is written
    // before the boot, and the short advance lets the screen run a little before it is checked.
    // Set the clock before calling it.
    void Boot(int reachedPart1) {
        StopGame();
        ProgressManager::SetReachedChapterNumber(reachedPart1, part1Package.get());
        ASSERT_TRUE(BootToPackages());
        Advance(0.3f);
    }

    // The event's own package, separate from part1Package, whose progress decides whether the card
    // appears.
    std::shared_ptr<PackageInfo> christmas;
};

// One row of the visibility table: reached, left and shownBefore set the scene, the rest is
// expected. text is compared only when card is true.
struct VisibilityCase {
    const char* what;
    int reached;
    stage::TimeSpan left;
    bool shownBefore;
    bool card;
    const char* text;
    bool ended;
};

class SeasonalVisibilityTest : public SeasonalCardTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(SeasonalVisibilityTest, TheCardShowsFromChapterSixUntilTheEndAndFirstComersNeedFiveDays) {
    const VisibilityCase& c = GetParam();
    if (c.shownBefore) GamePreferences::Mark(PrefKeys::CHRISTMAS_EVENT_IS_SHOWED);
    LeftUntilTheEnd(c.left);
    Boot(c.reached);
    EXPECT_EQ(Shown(BUTTON), c.card);
    if (c.card) {
        EXPECT_EQ(TextAt(MAIN_TIME), c.text);
        EXPECT_EQ(TextAt(DIALOG_TIME), c.text);
    }
    // Booting past the end is enough to store the ended flag; the player does not have to tap
    // anything.
    EXPECT_EQ(GamePreferences::Get(PrefKeys::CHRISTMAS_EVENT_IS_ENDED), c.ended ? 1 : 0);
    EXPECT_EQ(Shown(ENDED_FACE), c.ended);
    EXPECT_EQ(Shown(DIALOG), c.ended) << "the dialog opens by itself only to say the event is over";
    // Showing the card also records that it was shown, and that record lets a later boot show it
    // again when little time is left.
    if (c.card && !c.ended) {
        EXPECT_TRUE(GamePreferences::Has(PrefKeys::CHRISTMAS_EVENT_IS_SHOWED));
    }
    if (!c.card && !c.shownBefore) {
        EXPECT_FALSE(GamePreferences::Has(PrefKeys::CHRISTMAS_EVENT_IS_SHOWED)) << "a first comer this late never sees it";
    }
    if (!c.ended) return;
    // Once over, the event stays hidden whatever the clock says.
    LeftUntilTheEnd(Span(12, 5));
    // The clock is back to 12 days 5 hours before the end and the chapter is far enough, so only
    // the state stored by the previous boot can hide the event.
    Boot(7);
    EXPECT_FALSE(Shown(EVENT));
}

// The two rows with 3 days 7 hours differ only in shownBefore: a newcomer gets no card, a
// returning player does. The first two rows split at chapter 6, and the last lies one second past
// the end.
INSTANTIATE_TEST_SUITE_P(
    AcrossTheEndDate, SeasonalVisibilityTest,
    ::testing::Values(VisibilityCase{"chapter 5 reached", 5, Span(12, 5), false, false, "", false},
                      VisibilityCase{"twelve days five hours", 6, Span(12, 5, 30), false, true, "12d 5h", false},
                      VisibilityCase{"three days, never shown", 6, Span(3, 7), false, false, "", false},
                      VisibilityCase{"three days, shown before", 6, Span(3, 7), true, true, "3d 7h", false},
                      VisibilityCase{"two hours three minutes four seconds", 7, Span(0, 2, 3, 4), true, true, "02:03:04", false},
                      VisibilityCase{"one second after the end", 7, stage::TimeSpan(-stage::TimeSpan::TICKS_PER_SECOND), true,
                                     true, "00:00:00", true}),
    [](const ::testing::TestParamInfo<VisibilityCase>& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "three days, never shown"
        // becomes "three_days__never_shown". The labels must stay distinct after this, as
        // duplicate names are rejected. The cast is needed because isalnum is undefined for
        // negative char values.
        for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST_F(SeasonalCardTest, TheFirstStartIsFreeAndPlaysTheEventsFirstEpisode) {
    LeftUntilTheEnd(Span(20, 0));
    Boot(6);
    ASSERT_TRUE(Shown(BUTTON));
    Tap(BUTTON);
    ASSERT_TRUE(Shown(DIALOG));
    EXPECT_TRUE(Shown(START_FACE));
    EXPECT_FALSE(Shown(PLAY_FACE));
    Screenshot("seasonal_card_en_16x9");
    // Read before the start button is tapped, so a charge made by the start would show in the
    // comparison below.
    const int energy = CurrenciesController::Instance->GetEnergyCount();
    Tap(START_BUTTON);
    EXPECT_EQ(GamePreferences::Get(PrefKeys::CHRISTMAS_PACKAGE_IS_UNLOCKED), 1);
    // The episode scene loads at once (the chapter itself comes from the content server).
    ASSERT_TRUE(stage::FrameLoop::RunUntil(
        [] { return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::GAMEPLAY_SCENE_NAME; }, 900, FRAME));
    EXPECT_EQ(PackagesController::Current()->GetPackageType(), PackageType::CHRISTMAS);
    EXPECT_EQ(LevelLoaderManager::Instance->GetChapterNumber(), 1);
    EXPECT_EQ(LevelLoaderManager::Instance->GetEpisodeNumber(), 0);
    EXPECT_EQ(CurrenciesController::Instance->GetEnergyCount(), energy) << "the first start costs no energy";

    // Back on the screen the card shows its play face.
    StopGame();
    // Boots without the Boot helper, so the stored progress stays as the first run left it. The
    // unlocked flag is what should now select the play face.
    ASSERT_TRUE(BootToPackages());
    Advance(0.3f);
    Tap(BUTTON);
    EXPECT_TRUE(Shown(PLAY_FACE));
    EXPECT_FALSE(Shown(START_FACE));
}

TEST_F(SeasonalCardTest, TheFifthEpisodeOpensTheGiftOnceAndEndsTheEvent) {
    LeftUntilTheEnd(Span(20, 0));
    // Sets up an event that is already started and has its last episode reached, without playing
    // through it.
    GamePreferences::Set(PrefKeys::CHRISTMAS_PACKAGE_IS_UNLOCKED, 1);
    ProgressManager::SetReachedEpisodeNumber(1, ChristmasChapterItem::EVENT_EPISODES, christmas.get());
    Boot(6);
    ASSERT_TRUE(Shown(BUTTON));
    Tap(BUTTON);
    // Imitates coming back from an episode: the event's package is made current, a found clue is
    // queued, and then the states are passed on to the chapters.
    PackagesController::Instance->SetPackageInfo(christmas);
    LevelLoaderManager& flow = *LevelLoaderManager::Instance;
    flow.AddAction(PlayersActions::CLUE_FOUND);
    flow.SetStatesToChapeters(false);
    // The wait ends as soon as the shine is visible, which leaves time to check that the ended
    // flag is still 0 before the advance lets the gift finish.
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown(SHINE); }, 300, FRAME)) << "the shine comes after the clue";
    EXPECT_EQ(GamePreferences::Get(PrefKeys::CHRISTMAS_EVENT_IS_ENDED), 0) << "not before the gift";
    Advance(1.5f);
    EXPECT_EQ(GamePreferences::Get(PrefKeys::CHRISTMAS_EVENT_IS_ENDED), 1);
    EXPECT_FALSE(Shown(DIALOG));

    StopGame();
    ASSERT_TRUE(BootToPackages());
    Advance(0.3f);
    // The clock still stands 20 days before the end, so it is the stored flag and not the date
    // that hides the event.
    EXPECT_FALSE(Shown(EVENT)) << "the gift is given once: the event is gone";
}

TEST_F(SeasonalCardTest, TheCardSpeaksThePlayersLanguage) {
    LeftUntilTheEnd(Span(20, 3));
    // The language is stored before the boot, so the card is built in Japanese from the start. The
    // countdown keeps its "d" and "h" in that language too.
    GamePreferences::Set(PrefKeys::LANGUAGE, std::string("JA"));
    Boot(6);
    Tap(BUTTON);
    ASSERT_TRUE(Shown(DIALOG));
    EXPECT_EQ(TextAt("PackagesCanvas/ChristmasEvent/ChristmasDialog/Card/Title"), "雪のクリスマスイブ");
    EXPECT_EQ(TextAt(DIALOG_TIME), "20d 3h");
    Screenshot("seasonal_card_ja_16x9");
}

}  // namespace
}  // namespace hog
