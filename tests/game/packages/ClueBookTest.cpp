/*
 * Checks the clue book of the packages screen: first the progress numbers printed on a chapter
 * page, then the paged book itself in the running scene. Each scene test writes reached progress,
 * and preferences where it needs them, before it boots, because the book is judged by what that
 * stored state makes it show. It then opens the book with a tap and reads the spread through the
 * current sheet's index. Page turns come from queued pointer input or from direct calls, and
 * frames must be advanced past the turn time before the new sheet is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/services/PageCurlBook.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/menus/BookPagesGenerator.h"
#include "game/menus/ChapterBookPage.h"
#include "game/menus/ClueBookPage.h"
#include "tests/game/packages/PackagesSceneFixture.h"

namespace hog {
namespace {

// The BOOK paths name the panel that opens and closes; the CURL paths name its child that carries
// the PageCurlBook, whose rectangle the drags are measured on.
constexpr const char* BOOK_BUTTON = "PackagesCanvas/LeftCornerButtons/Book";
constexpr const char* PART1_BOOK = "PackagesCanvas/Part1Book";
constexpr const char* PART1_CURL = "PackagesCanvas/Part1Book/Book";
constexpr const char* PART2_BOOK = "PackagesCanvas/Part2Book";
constexpr const char* PART2_CURL = "PackagesCanvas/Part2Book/Book";

// Percent drops the fraction while fill keeps it: 1 of 8 is 12.5, expected as 12 with a fill of
// 0.125, and 3 of 8 gives 37 with 0.375. Counts past the maximum stop at the whole (9 of 8 is
// 100), and a maximum of zero gives 0 for both instead of a division.
TEST(BookPageProgress, ChapterZeroByHalvesOthersByTheirEpisodesNeverPastTheWhole) {
    struct Case {
        int chapter, episodes, max, percent;
        float fill;
    };
    const Case cases[] = {
        {0, 0, 2, 0, 0},        {0, 1, 2, 50, 0.5f},   {0, 2, 2, 100, 1},    {1, 1, 8, 12, 0.125f},
        {1, 3, 8, 37, 0.375f},  {1, 5, 8, 62, 0.625f}, {2, 8, 8, 100, 1},     {3, 9, 8, 100, 1},
        {1, 1, 5, 20, 0.2f},    {1, 5, 5, 100, 1},     {4, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chapter) + ": " + std::to_string(c.episodes) + " of " + std::to_string(c.max));
        EXPECT_EQ(ChapterBookPage::PercentFor(c.chapter, c.episodes, c.max), c.percent);
        EXPECT_FLOAT_EQ(ChapterBookPage::FillFor(c.chapter, c.episodes, c.max), c.fill);
    }
}

class ClueBookTest : public testing::PackagesSceneFixture {
protected:
    // Null means either that the object was not found or that it has no PageCurlBook, so tests
    // assert the result before using it.
    static stage::PageCurlBook* Curl(const char* path) {
        stage::Object* o = Find(path);
        return o ? o->GetComponent<stage::PageCurlBook>() : nullptr;
    }
    // The page a spread shows on one side, and what it holds.
    static stage::Object* Left(stage::PageCurlBook* book) { return book->GetBack(size_t(book->GetCurrentSheet())); }
    // A spread spans two sheets: the back of sheet s on the left and the front of sheet s + 1 on
    // the right. At sheet 3 these are Page7 and Page8. On the last sheet there is no next front,
    // so only the left page is examined there.
    static stage::Object* Right(stage::PageCurlBook* book) { return book->GetFront(size_t(book->GetCurrentSheet()) + 1); }
    // False covers a missing row as well as a hidden one, so a false result alone does not prove
    // that the slot exists.
    static bool SlotShown(stage::Object* cluePage, int slot) {
        stage::Object* row = cluePage->FindChild("Clue" + std::to_string(slot));
        return row && row->IsActiveSelf();
    }
    // A press on the book at a share of its half-width from the spine (right positive), moved by
    // another share, released: a drag through the input queue.
    static void Drag(const char* path, float from, float to, int steps) {
        // The finger is still down when this returns, so a test can examine the fold midway; a
        // Release on the same path must follow. A failed assertion here leaves only this helper,
        // not the calling test.
        stage::Object* o = Find(path);
        ASSERT_NE(o, nullptr);
        const auto centre = stage::SceneQuery::TapPoint(*o);
        ASSERT_TRUE(centre.has_value());
        stage::Vec3 corners[4];
        o->GetComponent<stage::RectTransform>()->GetWorldCorners(corners);
        // Opposite corners give the full width, and half of it is the unit for from and to: 0 is
        // the spine, -1 the left edge, 1 the right edge.
        const float half = (corners[2].x - corners[0].x) / 2;
        const stage::Vec2 start{centre->x + from * half, centre->y};
        stage::InputQueue::PushMouseDown(start);
        stage::FrameLoop::Step(FRAME);
        // Each move gets its own frame, so the book sees a gradual drag: 0.8 to 0.1 in 8 steps
        // moves 0.0875 of the half-width a frame. With zero steps the loop is skipped and only the
        // press is sent.
        for (int i = 1; i <= steps; ++i) {
            stage::InputQueue::PushMouseMove({start.x + (to - from) * half * float(i) / float(steps), start.y});
            stage::FrameLoop::Step(FRAME);
        }
    }
    // Works the position out afresh, since nothing is kept from Drag. Pass the share where the
    // drag ended, or the finger comes up somewhere else.
    static void Release(const char* path, float at) {
        stage::Object* o = Find(path);
        const auto centre = stage::SceneQuery::TapPoint(*o);
        stage::Vec3 corners[4];
        o->GetComponent<stage::RectTransform>()->GetWorldCorners(corners);
        const float half = (corners[2].x - corners[0].x) / 2;
        stage::InputQueue::PushMouseUp({centre->x + at * half, centre->y});
        stage::FrameLoop::Step(FRAME);
    }
};

TEST_F(ClueBookTest, AFreshPartOneBookHasOnlyChapterZerosSpreadWithOneClueAtMost) {
    ProgressManager::SetReachedEpisodeNumber(0, 1, part1Package.get());
    ASSERT_TRUE(BootToPackages());
    Advance(0.5f);
    Tap(BOOK_BUTTON);
    ASSERT_TRUE(Shown(PART1_BOOK));
    Advance(0.2f);
    stage::PageCurlBook* book = Curl(PART1_CURL);
    ASSERT_NE(book, nullptr);
    // One spread needs two sheets, so a book has one sheet more than it has chapters to show.
    EXPECT_EQ(book->GetSheetCount(), 2u);
    EXPECT_EQ(book->GetCurrentSheet(), 0);
    ASSERT_NE(Left(book), nullptr);
    EXPECT_EQ(Left(book)->GetComponent<ChapterBookPage>()->GetChapterNumber(), 0);
    EXPECT_EQ(TextAt(std::string(PART1_CURL) + "/Pages/Page1/Progress/Percent"), "50%");
    stage::Object* clues = Right(book);
    ASSERT_NE(clues, nullptr);
    EXPECT_TRUE(SlotShown(clues, 0) == false) << "the old key is found after episode 1, not before";
    EXPECT_FALSE(SlotShown(clues, 1));
    EXPECT_FALSE(SlotShown(clues, 2));
    // Chapter 0 done: its clue is in the book.
    StopGame();
    ProgressManager::SetReachedEpisodeNumber(0, 2, part1Package.get());
    ASSERT_TRUE(BootToPackages());
    Advance(0.5f);
    Tap(BOOK_BUTTON);
    Advance(0.2f);
    // Looked up again after the second boot instead of reusing the pointer from the first.
    book = Curl(PART1_CURL);
    EXPECT_TRUE(SlotShown(Right(book), 0));
    EXPECT_FALSE(SlotShown(Right(book), 1));
}

TEST_F(ClueBookTest, ASpreadPerReachedChapterThenComingSoonOpenAtTheLastAndTurnedByDragAndTap) {
    ProgressManager::SetReachedEpisodeNumber(0, 2, part1Package.get());
    ProgressManager::SetReachedEpisodeNumber(1, 8, part1Package.get());
    ProgressManager::SetReachedEpisodeNumber(2, 8, part1Package.get());
    ProgressManager::SetReachedEpisodeNumber(3, 3, part1Package.get());
    ProgressManager::SetReachedChapterNumber(3, part1Package.get());
    // Reached and last played chapter are both 3, so the opening spread checked below does not
    // tell which of them selects it.
    ProgressManager::SetLastPlayedChapterNumber(3, part1Package.get());
    ASSERT_TRUE(BootToPackages());
    Advance(0.5f);
    Tap(BOOK_BUTTON);
    ASSERT_TRUE(Shown(PART1_BOOK));
    Advance(0.2f);
    stage::PageCurlBook* book = Curl(PART1_CURL);
    ASSERT_NE(book, nullptr);
    // Chapters 0 to 3, then the coming-soon page on the back of the last sheet.
    ASSERT_EQ(book->GetSheetCount(), 5u);
    EXPECT_EQ(book->GetCurrentSheet(), 3) << "the book opens at chapter 3";
    EXPECT_EQ(Left(book)->GetComponent<ChapterBookPage>()->GetChapterNumber(), 3);
    EXPECT_EQ(Right(book)->GetComponent<ClueBookPage>()->GetChapterNumber(), 3);
    EXPECT_EQ(book->GetBack(4)->GetName(), "Page9");
    EXPECT_EQ(Left(book)->GetName(), "Page7");
    EXPECT_EQ(Right(book)->GetName(), "Page8");
    EXPECT_TRUE(Left(book)->IsActiveSelf());
    EXPECT_EQ(TextAt(std::string(PART1_CURL) + "/Pages/Page7/Progress/Percent"), "37%");
    // Chapter 3's synopsis has grown with its three episodes past the first threshold only when it is passed.
    EXPECT_FALSE(TextAt(std::string(PART1_CURL) + "/Pages/Page7/Description").empty());

    // A tap on the left half turns back to chapter 2.
    Drag(PART1_CURL, -0.5f, -0.5f, 0);
    // Drag with zero steps sent no move, so this release at the same point makes a tap.
    Release(PART1_CURL, -0.5f);
    EXPECT_TRUE(book->IsTurning());
    // The turn is animated; the extra 0.1 s carries it past its end before the sheet number is
    // read.
    Advance(stage::PageCurlBook::TURN_SECONDS + 0.1f);
    EXPECT_FALSE(book->IsTurning());
    EXPECT_EQ(book->GetCurrentSheet(), 2);
    EXPECT_EQ(Left(book)->GetComponent<ChapterBookPage>()->GetChapterNumber(), 2);
    EXPECT_TRUE(Left(book)->IsActiveSelf());
    EXPECT_TRUE(Right(book)->IsActiveSelf());

    // A drag from the right page towards the spine: the sheet folds with the finger.
    Drag(PART1_CURL, 0.8f, 0.1f, 8);
    // Read while the finger is still down. The drag covers 0.7 of the half-width, which is 0.35 of
    // the book's width.
    ASSERT_TRUE(book->IsTurning());
    EXPECT_GT(book->GetTurnProgress(), 0.25f);
    EXPECT_LT(book->GetTurnProgress(), 0.5f);
    EXPECT_TRUE(Shown(std::string(PART1_CURL) + "/FoldShade"));
    Screenshot("clue_book_mid_turn_en_16x9");
    Release(PART1_CURL, 0.1f);
    Advance(stage::PageCurlBook::TURN_SECONDS + 0.1f);
    EXPECT_EQ(book->GetCurrentSheet(), 3) << "a drag past a quarter completes the turn";

    // A short drag snaps back; the last turn reaches the coming-soon page, and no further.
    Drag(PART1_CURL, 0.8f, 0.7f, 3);
    // This drag covers only 0.1 of the half-width, 0.05 of the book's width, well short of the
    // quarter that completes a turn.
    Release(PART1_CURL, 0.7f);
    Advance(stage::PageCurlBook::TURN_SECONDS + 0.1f);
    EXPECT_EQ(book->GetCurrentSheet(), 3);
    book->TurnForward();
    Advance(stage::PageCurlBook::TURN_SECONDS + 0.1f);
    EXPECT_EQ(book->GetCurrentSheet(), 4);
    EXPECT_EQ(Left(book)->GetName(), "Page9");
    EXPECT_FALSE(book->CanTurnForward());
    // At the last sheet the call must be ignored, not start a turn that has no page to show.
    book->TurnForward();
    EXPECT_FALSE(book->IsTurning());

    Tap("PackagesCanvas/Part1Book/Close");
    EXPECT_FALSE(Shown(PART1_BOOK));
}

TEST_F(ClueBookTest, PartTwosBookStartsAtItsFirstChapterAndShowsAFoundClue) {
    ProgressManager::SetReachedEpisodeNumber(0, 2, part1Package.get());
    for (int chapter = 1; chapter < part1Package->GetTotalChaptersCount(); ++chapter) {
        ProgressManager::SetReachedEpisodeNumber(chapter, 8, part1Package.get());
    }
    // The count is one past the last chapter index filled by the loop, which marks part one as
    // finished.
    ProgressManager::SetReachedChapterNumber(part1Package->GetTotalChaptersCount(), part1Package.get());
    const auto part2 = stage::Resources::Load<PackageInfo>("Packages/Part2Package");
    ProgressManager::SetReachedChapterNumber(2, part2.get());
    ProgressManager::SetReachedEpisodeNumber(1, 5, part2.get());  // chapter 1's cargo tag was found in episode 4
    ProgressManager::SetReachedEpisodeNumber(2, 1, part2.get());
    GamePreferences::Set(PrefKeys::LAST_PLAYED_PACKAGE, std::string("PART_2"));
    // The clue text compared at the end is Japanese, so the language is set before the boot.
    GamePreferences::Set(PrefKeys::LANGUAGE, std::string("JA"));
    ASSERT_TRUE(BootToPackages());
    Advance(0.5f);
    ASSERT_TRUE(Shown("PackagesCanvas/Part2Chapters"));
    Tap(BOOK_BUTTON);
    ASSERT_TRUE(Shown(PART2_BOOK));
    Advance(0.2f);
    stage::PageCurlBook* book = Curl(PART2_CURL);
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->GetSheetCount(), 3u);
    // Part two has no chapter 0, so here the sheet is the chapter number less one: chapter 2 lies
    // on sheet 1 and chapter 1 on sheet 0.
    EXPECT_EQ(book->GetCurrentSheet(), 1);
    EXPECT_EQ(Left(book)->GetComponent<ChapterBookPage>()->GetChapterNumber(), 2);
    EXPECT_FALSE(SlotShown(Right(book), 0)) << "chapter 2's logbook is not found yet";
    book->TurnBack();
    Advance(stage::PageCurlBook::TURN_SECONDS + 0.1f);
    EXPECT_EQ(Left(book)->GetComponent<ChapterBookPage>()->GetChapterNumber(), 1);
    EXPECT_TRUE(SlotShown(Right(book), 0));
    EXPECT_EQ(TextAt(std::string(PART2_CURL) + "/Pages/Page2/Clue0/Description"), "リスボン行きの木箱の荷札。マーは何かを船で運び出すつもりだ。");
    // Stops at the spine with the finger held, so the screenshot catches the sheet in mid-turn.
    Drag(PART2_CURL, 0.8f, 0.0f, 8);
    Screenshot("clue_book_mid_turn_ja_16x9");
    Release(PART2_CURL, 0.0f);
    Advance(stage::PageCurlBook::TURN_SECONDS + 0.1f);
}

}  // namespace
}  // namespace hog
