#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiImage.h"
#include "game/economy/CurrenciesController.h"
#include "game/episode/GameController.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PackagesController.h"
#include "game/flow/PrefKeys.h"
#include "game/menus/ChapterItemState.h"
#include "game/menus/PackagesScreenChaptersGenerator.h"
#include "game/menus/SizingByCenter.h"
#include "engine/ui/Button.h"
#include "tests/game/packages/PackagesSceneFixture.h"

namespace hog {
namespace {

constexpr const char* PART1_LIST = "PackagesCanvas/Part1Chapters";
constexpr const char* CASES_LIST = "PackagesCanvas/CasesChapters";
constexpr const char* PART2_LIST = "PackagesCanvas/Part2Chapters";
constexpr const char* MENU_PAGE = "PackagesCanvas/MainMenuPage";
constexpr const char* TUTORIAL = "PackagesCanvas/TutorialDialog";

class PackagesScreenTest : public testing::PackagesSceneFixture {
protected:
    static CurrenciesController& Wallet() { return *CurrenciesController::Instance; }
    static float Fill(size_t card) {
        const stage::Object* o = Card(card, "Available/Progress/Track/Fill");
        return o ? o->GetComponent<stage::UiImage>()->GetFillAmount() : -1;
    }
    // Leaves only this much energy in the wallet.
    static void LeaveEnergy(int energy) {
        CurrenciesController& wallet = Wallet();
        if (wallet.GetEnergyCount() < energy) wallet.AddEnergy(energy - wallet.GetEnergyCount(), true, true);
        ASSERT_TRUE(wallet.UseEnergy(wallet.GetEnergyCount() - energy));
        stage::FrameLoop::Step(FRAME);
    }
    void StoreFirstEpisodesDone(int chapter0Episodes) {
        ProgressManager::SetReachedEpisodeNumber(0, chapter0Episodes, part1Package.get());
        if (chapter0Episodes >= 2) ProgressManager::SetReachedChapterNumber(1, part1Package.get());
    }
};

// Where the player lands when the packages scene loads, by the stored progress and the package
// last opened.
TEST_F(PackagesScreenTest, TheLandingPageFollowsPartOneAndTheLastOpenedPackage) {
    struct Case {
        int reachedChapter;
        const char* stored;
        const char* shown;
        const char* storedAfter;
        bool backShown;
    };
    const Case cases[] = {
        {1, "", PART1_LIST, "", false},            // part one unfinished: straight into its list, nothing stored
        {1, "CASES", PART1_LIST, "CASES", false},   // the cases wait until part one is finished
        {24, "", MENU_PAGE, "", false},             // finished, nothing stored: the menu page
        {24, "MainMenu", MENU_PAGE, "MainMenu", false},
        {24, "CASES", CASES_LIST, "CASES", true},
        {24, "PART_2", PART2_LIST, "PART_2", true},
        {24, "PART_1", PART1_LIST, "PART_1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " reached " + std::to_string(c.reachedChapter));
        StopGame();
        GamePreferences::Set(PrefKeys::LAST_PLAYED_PACKAGE, std::string(c.stored));
        ProgressManager::SetReachedEpisodeNumber(0, 2, part1Package.get());
        ProgressManager::SetReachedChapterNumber(c.reachedChapter, part1Package.get());
        ASSERT_TRUE(BootToPackages());
        for (const char* page : {PART1_LIST, CASES_LIST, PART2_LIST, MENU_PAGE}) {
            EXPECT_EQ(Shown(page), std::string(page) == c.shown) << page;
        }
        EXPECT_EQ(GamePreferences::Get(PrefKeys::LAST_PLAYED_PACKAGE), c.storedAfter);
        EXPECT_EQ(Shown("PackagesCanvas/BackButton"), c.backShown);
        const PackageInfo* current = PackagesController::Current();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->GetPackageType(),
                  std::string(c.shown) == PART2_LIST ? PackageType::PART_2 : PackageType::PART_1);
    }
}

TEST_F(PackagesScreenTest, TheMenuPageOpensAListAndTheBackButtonReturnsOnce) {
    StoreFirstEpisodesDone(2);
    ProgressManager::SetReachedChapterNumber(24, part1Package.get());
    GamePreferences::Set(PrefKeys::LAST_PLAYED_PACKAGE, std::string("MainMenu"));
    ASSERT_TRUE(BootToPackages());
    ASSERT_TRUE(Shown(MENU_PAGE));
    Tap("PackagesCanvas/MainMenuPage/Part one");
    EXPECT_TRUE(Shown(PART1_LIST));
    EXPECT_FALSE(Shown(MENU_PAGE));
    EXPECT_EQ(GamePreferences::Get(PrefKeys::LAST_PLAYED_PACKAGE), "PART_1");
    Advance(0.2f);
    // The energy panel stands beside the back button on a list page of a finished part one.
    const float withBack = Find("PackagesCanvas/EnergyPanel")->GetTransform().GetPosition().x;
    EXPECT_NEAR(withBack, Find("PackagesCanvas/EnergyWithBack")->GetTransform().GetPosition().x, 0.5f);

    Tap("PackagesCanvas/BackButton");
    EXPECT_TRUE(Shown(MENU_PAGE));
    EXPECT_FALSE(Shown(PART1_LIST));
    EXPECT_EQ(GamePreferences::Get(PrefKeys::LAST_PLAYED_PACKAGE), "MainMenu");
    // A second quick press finds no button: it lands on the page behind.
    EXPECT_FALSE(Shown("PackagesCanvas/BackButton"));
    EXPECT_NEAR(Find("PackagesCanvas/EnergyPanel")->GetTransform().GetPosition().x,
                Find("PackagesCanvas/EnergyWithoutBack")->GetTransform().GetPosition().x, 0.5f);

    Tap("PackagesCanvas/MainMenuPage/Cases");
    EXPECT_TRUE(Shown(CASES_LIST));
    EXPECT_EQ(GamePreferences::Get(PrefKeys::LAST_PLAYED_PACKAGE), "CASES");
    Advance(0.5f);
    // The game holds no case yet: every case card stays closed, with nothing to start.
    stage::Object* content = Find("PackagesCanvas/CasesChapters/Scroll/Content");
    ASSERT_NE(content, nullptr);
    ASSERT_GT(content->GetChildCount(), 0u);
    for (size_t i = 0; i < content->GetChildCount(); ++i) {
        stage::Object* card = content->GetChild(i);
        EXPECT_FALSE(stage::World::FindByPath("PackagesCanvas/CasesChapters/Scroll/Content/CaseItem/Available", false));
        EXPECT_TRUE(card->GetChild(3)->IsActiveInHierarchy()) << i;  // Locked
    }
    EXPECT_EQ(TextAt("PackagesCanvas/CasesChapters/Scroll/Content/CaseItem/Locked/ComingSoon"), "More chapters coming soon");
    EXPECT_EQ(TextAt("PackagesCanvas/CasesChapters/Scroll/Content/CaseItem/Number"), "Case 1");
    // The last card stands for the cases still to come and carries no number.
    EXPECT_FALSE(content->GetChild(content->GetChildCount() - 1)->GetChild(1)->IsActiveSelf());
    Screenshot("packages_cases_en_16x9");
}

TEST_F(PackagesScreenTest, PlayCostsTenEnergyAndIsRefusedBelowIt) {
    struct Case {
        int energy;
        int tutorialShown;  // "REFILL_TUTORIAL_SHOWS"
        bool starts;
        bool tutorial;
    };
    const Case cases[] = {{10, 0, true, false}, {9, 0, false, true}, {9, 1, false, false}, {60, 0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("energy " + std::to_string(c.energy) + " tutorial pref " + std::to_string(c.tutorialShown));
        StopGame();
        GamePreferences::Set(PrefKeys::REFILL_TUTORIAL_SHOWS, c.tutorialShown);
        StoreFirstEpisodesDone(2);
        ASSERT_TRUE(BootToPackages());
        LeaveEnergy(c.energy);
        Advance(0.5f);
        TapObject(Card(1, "Available/PlayButton"));
        EXPECT_EQ(Wallet().GetEnergyCount(), c.starts ? c.energy - 10 : c.energy);
        EXPECT_EQ(Shown("PackagesCanvas/Spark"), c.starts);
        EXPECT_EQ(Shown(TUTORIAL), c.tutorial);
        EXPECT_EQ(PackagesScreen::Instance->IsRefillTutorialRunning(), c.tutorial);
        if (c.starts) {
            Advance(0.4f);
            if (c.energy == 60) Screenshot("packages_spark_en_16x9");
            // The spark is on its way from the energy panel to the button.
            const float sparkX = Find("PackagesCanvas/Spark")->GetTransform().GetPosition().x;
            EXPECT_GT(sparkX, Find("PackagesCanvas/EnergyPanel/SparkStart")->GetTransform().GetPosition().x + 20);
            EXPECT_LT(sparkX, Card(1, "Available/PlayButton/Energy")->GetTransform().GetPosition().x - 20);
            Advance(1.0f);
            EXPECT_TRUE(Shown("PackagesCanvas/EnergySpent"));
            EXPECT_EQ(TextAt("PackagesCanvas/EnergySpent"), "-10");
            // The spent energy starts the countdown to the next point.
            EXPECT_EQ(TextAt("PackagesCanvas/EnergyPanel/Timer").substr(0, 3), "01:");
            EXPECT_EQ(TextAt("PackagesCanvas/EnergyPanel/Count"), std::to_string(c.energy - 10) + "/60");
            // A second press while the spark flies starts nothing more.
            TapObject(Card(1, "Available/PlayButton"));
            EXPECT_EQ(Wallet().GetEnergyCount(), c.energy - 10);
        }
        const bool loaded = stage::FrameLoop::RunUntil(
            [] { return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::GAMEPLAY_SCENE_NAME; }, 240,
            FRAME);
        EXPECT_EQ(loaded, c.starts);
        if (c.starts) {
            EXPECT_EQ(LevelLoaderManager::Instance->GetChapterNumber(), 1);
            EXPECT_EQ(ProgressManager::GetLastPlayedChapterNumber(part1Package.get()), 1);
        }
    }
}

TEST_F(PackagesScreenTest, TheRefillTutorialRunsOnlyTheFirstTimeEnergyIsShort) {
    StoreFirstEpisodesDone(2);
    ASSERT_TRUE(BootToPackages());
    LeaveEnergy(9);
    TapObject(Card(1, "Available/PlayButton"));
    ASSERT_TRUE(Shown(TUTORIAL));
    EXPECT_TRUE(Shown("PackagesCanvas/BlackBg"));
    EXPECT_TRUE(Shown("PackagesCanvas/EnergyHole"));
    EXPECT_EQ(TextAt("PackagesCanvas/TutorialDialog/Text"),
              "You are out of energy! Every episode costs 10 energy, and it refills over time.");
    // Play stays refused while the tutorial runs.
    TapObject(Card(1, "Available/PlayButton"));
    EXPECT_EQ(Wallet().GetEnergyCount(), 9);

    Tap(TUTORIAL);
    EXPECT_EQ(PackagesScreen::Instance->GetTutorialStep(), 1);
    EXPECT_EQ(TextAt("PackagesCanvas/TutorialDialog/Text"), "Tap the shop to get more energy.");
    EXPECT_FALSE(Shown("PackagesCanvas/EnergyHole"));
    EXPECT_TRUE(Shown("PackagesCanvas/MarketHole"));
    EXPECT_TRUE(Shown("PackagesCanvas/Hand"));
    Screenshot("packages_refill_tutorial_en_16x9");
    // The bubble's press went on once; pressing it again does nothing.
    Tap(TUTORIAL);
    EXPECT_EQ(PackagesScreen::Instance->GetTutorialStep(), 1);

    Tap("PackagesCanvas/MarketHole");
    // The market opens with its refill free; taking it ends the tutorial.
    Advance(0.8f);
    Tap("MenuDialogs/MarketDialog/Body/EnergyPage/Content/WithIncreaseBar/Refill/Button");
    EXPECT_FALSE(PackagesScreen::Instance->IsRefillTutorialRunning());
    EXPECT_FALSE(Shown(TUTORIAL));
    EXPECT_FALSE(Shown("PackagesCanvas/BlackBg"));
    EXPECT_EQ(Wallet().GetEnergyCount(), 9 + Wallet().GetMaxEnergyCount());
    EXPECT_EQ(GamePreferences::Get(PrefKeys::REFILL_TUTORIAL_SHOWS), 1);
    // The refill lights the energy panel while its bar fills, then the glow goes.
    EXPECT_TRUE(Shown("PackagesCanvas/EnergyPanel/Glow"));
    Advance(0.3f);
    const float filling = Find("PackagesCanvas/EnergyPanel/Bar/Fill")->GetComponent<stage::UiImage>()->GetFillAmount();
    EXPECT_GT(filling, 9.f / 60);
    EXPECT_LT(filling, 1);
    Advance(1.0f);
    EXPECT_FALSE(Shown("PackagesCanvas/EnergyPanel/Glow"));
    EXPECT_EQ(TextAt("PackagesCanvas/EnergyPanel/Count"), std::to_string(9 + Wallet().GetMaxEnergyCount()) + "/60");

    // The next shortage goes to the market, with no tutorial and nothing spent.
    LeaveEnergy(5);
    Advance(0.2f);
    TapObject(Card(1, "Available/PlayButton"));
    EXPECT_FALSE(Shown(TUTORIAL));
    EXPECT_EQ(Wallet().GetEnergyCount(), 5);
    EXPECT_EQ(GamePreferences::Get(PrefKeys::PLAYER_HISTORY).back(), 'E');
}

// Back from chapter 0's last episode: the bar fills by one episode, then the clue found in it
// pulses, and chapter 1's card opens its lock and ends the pending unlock.
TEST_F(PackagesScreenTest, TheReturnPlaysProgressThenClueThenTheUnlock) {
    StoreFirstEpisodesDone(1);
    ASSERT_TRUE(BootToPackages());
    LevelLoaderManager& flow = *LevelLoaderManager::Instance;
    flow.SetCurrChapterNumber(part1Package.get(), 0);
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return GameController::sInstantiated; }, 600, FRAME));
    flow.EpisodeCompleted();
    flow.AddAction(PlayersActions::EPISODE_COMPLETED);
    flow.AddAction(PlayersActions::CLUE_FOUND);
    ASSERT_TRUE(flow.NeedToUnlockChapter());
    flow.LoadPackagesScreen();
    ASSERT_TRUE(stage::FrameLoop::RunUntil(
        [] { return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::PACKAGES_SCENE_NAME; }, 600, FRAME));

    double progressStart = -1, progressEnd = -1, clueStart = -1, unlockEnd = -1;
    const double t0 = stage::Time::TimeSinceStart();
    bool lockedAtFirst = CardShown(1, "Locked");
    for (int frame = 0; frame < 5 * 60; ++frame) {
        // A picture of the lock opening over the blurred room, kept for a look.
        if (frame == 100) stage::Backend::RequestScreenshot(Shot("packages_unlock_en_16x9"));
        stage::FrameLoop::Step(FRAME);
        const double t = stage::Time::TimeSinceStart() - t0;
        const float fill = Fill(0);
        if (progressStart < 0 && fill > 0.5f && fill < 1) progressStart = t;
        if (progressEnd < 0 && fill >= 1) progressEnd = t;
        const stage::Object* clue = Card(0, "Available/Clues/ClueSlot0/Clue");
        if (clueStart < 0 && clue && clue->GetTransform().GetLocalScale().x > 1.05f) clueStart = t;
        if (unlockEnd < 0 && !flow.NeedToUnlockChapter()) unlockEnd = t;
    }
    EXPECT_TRUE(lockedAtFirst);
    // Part one is not finished: its list has no way back to a menu page the player never sees.
    EXPECT_FALSE(Shown("PackagesCanvas/BackButton"));
    EXPECT_NEAR(Find("PackagesCanvas/EnergyPanel")->GetTransform().GetPosition().x,
                Find("PackagesCanvas/EnergyWithoutBack")->GetTransform().GetPosition().x, 0.5f);
    ASSERT_GT(progressStart, 0);
    ASSERT_GT(progressEnd, 0);
    ASSERT_GT(clueStart, 0);
    ASSERT_GT(unlockEnd, 0);
    EXPECT_NEAR(progressStart, 0.8, 0.1);
    EXPECT_LT(progressEnd, clueStart);
    EXPECT_LT(progressStart, unlockEnd);
    EXPECT_EQ(CardText(0, "Available/Progress/Percent"), "100%");
    // The opened card: its lock gone, the picture uncovered, its play button ready.
    EXPECT_FALSE(CardShown(1, "Locked"));
    EXPECT_TRUE(CardShown(1, "Available/PlayButton"));
    EXPECT_FLOAT_EQ(Card(1, "Cover")->GetComponent<stage::UiImage>()->GetFillAmount(), 0);
    EXPECT_FLOAT_EQ(Card(1, "LockButton")->GetComponent<stage::CanvasGroup>()->GetAlpha(), 0);
    EXPECT_TRUE(Shown("PackagesCanvas/LeftCornerButtons/Book/NewItem"));
    // The screen's buttons take presses again.
    EXPECT_TRUE(Find("PackagesCanvas/Part1Chapters/Scroll")->GetComponent<stage::ScrollRect>()->IsEnabled());
}

// Back from the very first episode: the bar fills to a half, the play-button tutorial speaks and
// the screen's buttons stay off, but the card's play button works.
TEST_F(PackagesScreenTest, TheFirstReturnShowsThePlayButtonTutorial) {
    ASSERT_TRUE(BootToFirstEpisode());  // a new player
    LevelLoaderManager& flow = *LevelLoaderManager::Instance;
    flow.EpisodeCompleted();
    flow.AddAction(PlayersActions::EPISODE_COMPLETED);
    flow.LoadPackagesScreen();
    ASSERT_TRUE(stage::FrameLoop::RunUntil(
        [] { return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::PACKAGES_SCENE_NAME; }, 600, FRAME));
    Advance(2.5f);
    EXPECT_TRUE(Shown(TUTORIAL));
    EXPECT_EQ(TextAt("PackagesCanvas/TutorialDialog/Text"), "Well done! Press Play to continue the investigation.");
    EXPECT_FLOAT_EQ(Fill(0), 0.5f);
    EXPECT_EQ(CardText(0, "Available/Progress/Percent"), "50%");
    EXPECT_FALSE(Find("PackagesCanvas/Part1Chapters/Scroll")->GetComponent<stage::ScrollRect>()->IsEnabled());
    const int energy = Wallet().GetEnergyCount();
    TapObject(Card(0, "Available/PlayButton"));
    EXPECT_EQ(Wallet().GetEnergyCount(), energy - 10);
}

TEST_F(PackagesScreenTest, CardFacesFollowTheReachedChapterAndEpisode) {
    struct Case {
        int chapter1Episodes;
        const char* percent;
        bool play;
        bool gift;
        bool pictureStarts;
    };
    const Case cases[] = {
        {0, "0%", true, true, true},   {1, "12%", true, true, true},  {3, "37%", true, true, true},
        {5, "62%", true, true, true},  {8, "100%", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter1Episodes);
        StopGame();
        StoreFirstEpisodesDone(2);
        ProgressManager::SetReachedChapterNumber(c.chapter1Episodes >= 5 ? 2 : 1, part1Package.get());
        ProgressManager::SetReachedEpisodeNumber(1, c.chapter1Episodes, part1Package.get());
        ASSERT_TRUE(BootToPackages());
        // Chapter 0 finished, chapter 1 as stored, the next locked, then locked or coming soon.
        EXPECT_EQ(CardText(0, "Available/Progress/Percent"), "100%");
        EXPECT_FALSE(CardShown(0, "Available/PlayButton"));
        EXPECT_FALSE(CardShown(0, "Available/Gift"));
        EXPECT_EQ(CardText(1, "Available/Progress/Percent"), c.percent);
        EXPECT_EQ(CardShown(1, "Available/PlayButton"), c.play);
        EXPECT_EQ(CardShown(1, "Available/Gift"), c.gift);
        EXPECT_EQ(CardText(1, "Available/NameGroup/Name"), "A Letter Without a Sender");
        EXPECT_EQ(CardText(1, "Badge/Number"), "2");
        // One clue: the other two slots are hidden.
        EXPECT_TRUE(CardShown(1, "Available/Clues/ClueSlot0"));
        EXPECT_FALSE(CardShown(1, "Available/Clues/ClueSlot1"));
        EXPECT_FALSE(CardShown(1, "Available/Clues/ClueSlot2"));
        stage::Button* picture = Card(1, "Available/Picture")->GetComponent<stage::Button>();
        EXPECT_EQ(picture->ListenerCount() > 0, c.pictureStarts);
        const size_t lockedCard = c.chapter1Episodes >= 5 ? 3 : 2;
        EXPECT_TRUE(CardShown(lockedCard, "Locked"));
        EXPECT_FALSE(CardShown(lockedCard, "Available"));
        // Chapters past the built ones wait behind the coming-soon card, with its lock while
        // chapters remain to be reached.
        const size_t count = Find("PackagesCanvas/Part1Chapters/Scroll/Content")->GetChildCount();
        EXPECT_TRUE(CardShown(count - 1, "ComingSoon"));
        EXPECT_TRUE(CardShown(count - 1, "ComingSoon/Lock"));
        EXPECT_FALSE(CardShown(count - 1, "ComingSoon/Text"));
        EXPECT_FALSE(CardShown(count - 1, "Background"));
    }
}

TEST_F(PackagesScreenTest, TheListSnapsToTheLastPlayedChapterAndFollowsTheWheel) {
    StoreFirstEpisodesDone(2);
    ProgressManager::SetReachedChapterNumber(3, part1Package.get());
    ProgressManager::SetLastPlayedChapterNumber(2, part1Package.get());
    ASSERT_TRUE(BootToPackages(1280, 720));
    Advance(0.3f);
    const float middle = 640;
    EXPECT_NEAR(Card(2)->GetTransform().GetPosition().x, middle, 2);
    EXPECT_NEAR(Card(2)->GetTransform().GetLocalScale().x, 1, 0.01f);
    EXPECT_LT(Card(1)->GetTransform().GetLocalScale().x, 0.95f);

    // A wheel notch away from the player moves on to the next card.
    stage::InputQueue::PushMouseMove({middle, 360});
    stage::InputQueue::PushWheel(1);
    Advance(0.1f);
    EXPECT_NEAR(Card(3)->GetTransform().GetPosition().x, middle, 2);
    stage::InputQueue::PushWheel(-2);
    Advance(0.1f);
    EXPECT_NEAR(Card(1)->GetTransform().GetPosition().x, middle, 2);

    // A drag to the left shows the cards on the right, and the list glides on after release.
    const float before = Card(1)->GetTransform().GetPosition().x;
    stage::InputQueue::PushMouseDown({900, 300});
    stage::FrameLoop::Step(FRAME);
    for (int i = 1; i <= 10; ++i) {
        stage::InputQueue::PushMouseMove({900.f - 30.f * float(i), 300});
        stage::FrameLoop::Step(FRAME);
    }
    stage::InputQueue::PushMouseUp({600, 300});
    stage::FrameLoop::Step(FRAME);
    const float released = Card(1)->GetTransform().GetPosition().x;
    EXPECT_LT(released, before - 200);
    Advance(0.3f);
    EXPECT_LT(Card(1)->GetTransform().GetPosition().x, released - 5);
}

// A chapter reached past the package's last has no card to play its unlock; the pending
// unlock ends at once so no later card waits for it.
TEST_F(PackagesScreenTest, AnUnlockPastThePackagesLastChapterEndsAtOnce) {
    StoreFirstEpisodesDone(2);
    ASSERT_TRUE(BootToPackages());
    LevelLoaderManager& flow = *LevelLoaderManager::Instance;
    PackageInfo::Fields f;
    f.packageName = "Short part";
    f.packType = PackageType::PART_1;
    f.prefName = part1Package->GetPrefPrefix();
    f.totalChaptersCount = 2;
    f.chapterInfoPath = part1Package->GetChapterInfoPath();
    const std::shared_ptr<PackageInfo> shortPart = PackageInfo::Make(f);
    PackagesController::Instance->SetPackageInfo(shortPart);
    // Chapter 1 of 2 reaches its fifth episode: chapter 2, past the last, is reached. (The
    // episode's scene starts loading but no frame passes while this test looks.)
    ProgressManager::SetReachedEpisodeNumber(1, 4, shortPart.get());
    flow.SetCurrChapterNumber(shortPart.get(), 1);
    flow.EpisodeCompleted();
    ASSERT_TRUE(flow.NeedToUnlockChapter());
    ASSERT_EQ(ProgressManager::GetReachedChapterNumber(shortPart.get()), 2);

    stage::Object* holder = stage::Object::Create("ShortList");
    auto* generator = holder->AddComponent<PackagesScreenChaptersGenerator>();
    generator->SetPackageInfo(shortPart);
    generator->SetItemTemplate(stage::Resources::LoadTemplate("Menus/ChapterItem"));
    generator->GenerateChapters();
    EXPECT_EQ(generator->GetListOfChapters().size(), 2u);  // chapters 0 and 1, no coming-soon card
    EXPECT_FALSE(flow.NeedToUnlockChapter());
    // An empty list asked to animate does nothing.
    stage::Object* empty = stage::Object::Create("EmptyList");
    auto* none = empty->AddComponent<PackagesScreenChaptersGenerator>();
    none->AnimateProgress(3);
    none->AnimateClue(-1);
}

TEST(ChapterCardNumbers, PercentAndFillFollowTheChaptersEpisodes) {
    struct Case {
        int chapter, episodes, max, percent;
        float fill;
    };
    const Case cases[] = {
        {0, 0, 2, 0, 0},     {0, 1, 2, 50, 0.5f},   {0, 2, 2, 100, 1},   {0, 3, 2, 100, 1},
        {1, 1, 8, 12, 0.125f}, {1, 2, 8, 25, 0.25f}, {1, 3, 8, 37, 0.375f}, {1, 5, 8, 62, 0.625f},
        {1, 8, 8, 100, 1},   {1, 9, 8, 100, 1},     {4, 3, 6, 50, 0.5f},  {4, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chapter) + " " + std::to_string(c.episodes) + "/" + std::to_string(c.max));
        EXPECT_EQ(ChapterItemState::ProgressPercentFor(c.chapter, c.episodes, c.max), c.percent);
        EXPECT_FLOAT_EQ(ChapterItemState::ProgressFillFor(c.chapter, c.episodes, c.max), c.fill);
    }
}

TEST(ChapterListSnap, TheCentredCardFollowsThePackageAndThePendingUnlock) {
    struct Case {
        PackageType type;
        int total, reached, childNum;
        bool pending;
        int child;
    };
    const Case cases[] = {
        {PackageType::CASES, 6, 4, 3, false, 3},   // reached case 4: child 3
        {PackageType::CASES, 6, 4, 4, true, 2},    // with a pending unlock: child 2
        {PackageType::CASES, 6, 2, 1, true, 1},    // the first case asked for keeps reached − 1
        {PackageType::CASES, 6, 6, 6, false, 5},
        {PackageType::PART_1, 24, 5, 4, false, 4}, // part one centres the last played chapter
        {PackageType::PART_1, 24, 5, 5, true, 5},
        {PackageType::PART_1, 24, 24, 24, false, 23},
        {PackageType::PART_1, 2, 1, 7, false, 1},  // never past the last card
        {PackageType::PART_2, 18, 3, 2, false, 2},
        {PackageType::PART_2, 18, 3, 3, true, 1},
        {PackageType::PART_2, 18, 1, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.type)) + " reached " + std::to_string(c.reached) + " asked " +
                     std::to_string(c.childNum));
        EXPECT_EQ(SizingByCenter::SnapTarget(c.type, c.total, c.reached, c.childNum, c.pending).child, c.child);
    }
}

}  // namespace
}  // namespace hog

namespace hog {
namespace {

class ChapterListTest : public testing::PackagesSceneFixture {};

// Every reached chapter, the next two, and a coming-soon card while the package has more.
TEST_F(ChapterListTest, TheListHoldsTheReachedChaptersTheNextTwoAndOneComingSoonCard) {
    struct Case {
        int total, reached;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {12, 3, {0, 1, 2, 3, 4, 5, 12}},
        {5, 3, {0, 1, 2, 3, 4}},  // reached + 3 passes the total: no coming-soon card
        {6, 3, {0, 1, 2, 3, 4, 5}},
        {24, 0, {0, 1, 2, 24}},
    };
    const auto card = stage::Resources::LoadTemplate("Menus/ChapterItem");
    ASSERT_NE(card, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " reached " + std::to_string(c.reached));
        PackageInfo::Fields f;
        f.packageName = "Test part";
        f.prefName = "list" + std::to_string(c.total) + "_";
        f.totalChaptersCount = c.total;
        f.chapterInfoPath = part1Package->GetChapterInfoPath();
        const std::shared_ptr<PackageInfo> package = PackageInfo::Make(f);
        ProgressManager::SetReachedChapterNumber(c.reached, package.get());
        auto* generator = stage::Object::Create("List")->AddComponent<PackagesScreenChaptersGenerator>();
        generator->SetPackageInfo(package);
        generator->SetItemTemplate(card);
        generator->GenerateChapters();
        std::vector<int> numbers;
        for (const auto& item : generator->GetListOfChapters()) {
            numbers.push_back(item ? item->GetComponent<ChapterItemState>()->GetChapterNumber() : -1);
        }
        EXPECT_EQ(numbers, c.numbers);
    }
}

TEST_F(ChapterListTest, TheMetaGameEntryShowsFromChapterTwosFirstEpisodeOn) {
    struct Case {
        int reached, chapter2Episodes;
        bool shown;
    };
    const Case cases[] = {{1, 0, false}, {2, 0, false}, {2, 1, true}, {3, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reached) + " " + std::to_string(c.chapter2Episodes));
        StopGame();
        ProgressManager::SetReachedEpisodeNumber(0, 2, part1Package.get());
        ProgressManager::SetReachedChapterNumber(c.reached, part1Package.get());
        ProgressManager::SetReachedEpisodeNumber(2, c.chapter2Episodes, part1Package.get());
        ASSERT_TRUE(BootToPackages());
        EXPECT_EQ(Shown("PackagesCanvas/MetaGamePanel"), c.shown);
    }
}

}  // namespace
}  // namespace hog

#include "game/story/DialogSystemController.h"
#include "game/story/GraphicConversation.h"

namespace hog {
namespace {

class MenuConversationTest : public testing::PackagesSceneFixture {};

// Back from chapter 1's fifth episode the agency talks it over on the packages screen: the
// market and book buttons step aside while the conversation shows and come back after it.
TEST_F(MenuConversationTest, TheReturnFromAChaptersFifthEpisodeShowsItsMenuConversation) {
    ProgressManager::SetReachedEpisodeNumber(0, 2, part1Package.get());
    ProgressManager::SetReachedChapterNumber(1, part1Package.get());
    ProgressManager::SetReachedEpisodeNumber(1, 4, part1Package.get());
    ASSERT_TRUE(BootToPackages());
    LevelLoaderManager& flow = *LevelLoaderManager::Instance;
    flow.SetCurrChapterNumber(part1Package.get(), 1);
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return GameController::sInstantiated; }, 600, FRAME));
    flow.EpisodeCompleted();
    flow.AddAction(PlayersActions::EPISODE_COMPLETED);
    flow.LoadPackagesScreen();
    ASSERT_TRUE(stage::FrameLoop::RunUntil(
        [] { return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::PACKAGES_SCENE_NAME; }, 600, FRAME));
    stage::FrameLoop::Step(FRAME);
    EXPECT_TRUE(DialogSystemController::isConversationShows);
    EXPECT_FALSE(Shown("PackagesCanvas/LeftCornerButtons/Market"));
    EXPECT_FALSE(Shown("PackagesCanvas/LeftCornerButtons/Book"));
    EXPECT_FALSE(flow.IsEpisodeCompleted());
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return !(LoadingAnimation::Instance && LoadingAnimation::Instance->IsShown()); },
                                           600, FRAME));
    Advance(2.5f);
    Screenshot("packages_conversation_en_16x9");

    DialogSystemController* system = DialogSystemController::Instance.Get();
    ASSERT_NE(system, nullptr);
    for (int presses = 0; presses < 20 && DialogSystemController::isConversationShows; ++presses) {
        const GraphicConversation* panel = system->GetGraphicConversation();
        ASSERT_NE(panel, nullptr);
        const auto at = stage::SceneQuery::TapPoint(*panel->GetObject());
        ASSERT_TRUE(at.has_value());
        stage::InputQueue::PushMouseDown(*at);
        stage::FrameLoop::Step(FRAME);
        stage::InputQueue::PushMouseUp(*at);
        stage::FrameLoop::Step(FRAME);
        Advance(0.3f);
    }
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return !DialogSystemController::isConversationShows; }, 300, FRAME));
    Advance(3);
    EXPECT_TRUE(Shown("PackagesCanvas/LeftCornerButtons/Market"));
    EXPECT_TRUE(Shown("PackagesCanvas/LeftCornerButtons/Book"));
    EXPECT_TRUE(Find("PackagesCanvas/Part1Chapters/Scroll")->GetComponent<stage::ScrollRect>()->IsEnabled());
    // Chapter 2 opened on the same return.
    EXPECT_FALSE(flow.NeedToUnlockChapter());
    EXPECT_TRUE(CardShown(2, "Available/PlayButton"));
}

}  // namespace
}  // namespace hog

namespace hog {
namespace {

class CaseUnlockTest : public testing::PackagesSceneFixture {};

// After a case's menu conversation the next case card opens its lock; an index past the case
// cards has none to open it, and the pending unlock ends at once instead of closing the reached
// case on every later visit.
TEST_F(CaseUnlockTest, TheNextCaseUnlocksOnItsCardOrEndsWhenThereIsNoCard) {
    ProgressManager::SetReachedEpisodeNumber(0, 2, part1Package.get());
    ProgressManager::SetReachedChapterNumber(24, part1Package.get());
    GamePreferences::Set(PrefKeys::LAST_PLAYED_PACKAGE, std::string("CASES"));
    ASSERT_TRUE(BootToPackages());
    ASSERT_TRUE(Shown("PackagesCanvas/CasesChapters"));
    const std::shared_ptr<PackageInfo> cases = PackagesController::Instance->GetPackageInfoForType(PackageType::CASES);
    ASSERT_NE(cases, nullptr);
    LevelLoaderManager& flow = *LevelLoaderManager::Instance;
    struct Case {
        int index;
        bool clearedAtOnce;
    };
    for (const Case& c : {Case{10, true}, Case{-1, true}, Case{1, false}}) {
        SCOPED_TRACE(c.index);
        PackagesController::Instance->SetPackageInfo(cases);
        ProgressManager::SetReachedEpisodeNumber(1, 4, cases.get());
        flow.SetCurrChapterNumber(cases.get(), 1);
        flow.EpisodeCompleted();  // the fifth episode of case 1 opens case 2
        // The episode's scene was asked for; no frame passes, so this screen stays.
        ASSERT_TRUE(flow.NeedToUnlockChapter());
        PackagesScreen::Instance->UnlockNextChapter(c.index);
        EXPECT_EQ(flow.NeedToUnlockChapter(), !c.clearedAtOnce);
        if (!c.clearedAtOnce) {
            // The card took it: its lock plays and the book marks a new item; the card itself
            // ends the unlock when its lock has opened.
            EXPECT_TRUE(Shown("PackagesCanvas/LeftCornerButtons/Book/NewItem"));
        }
    }
}

}  // namespace
}  // namespace hog
