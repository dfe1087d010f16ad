/*
 * Draws the packages screen in two languages at several aspects, saves a picture of each state and
 * checks a few texts, pixels and fill amounts. Each round writes the stored progress, then reboots
 * so the screen is built from it at the new size and language. The first test looks at the menu
 * page and the chapter list at rest; the second plays through an episode's return and catches the
 * progress bar while it moves. Stored progress outlives a reboot, so rounds set or reset the
 * values they depend on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/ui/UiImage.h"
#include "game/episode/GameController.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "tests/game/packages/PackagesSceneFixture.h"

namespace hog {
namespace {

// The packages screen drawn headless at the aspects the game supports, in English and in
// Japanese; the pictures are kept in build/screenshots for a look.
class PackagesScreenLookTest : public testing::PackagesSceneFixture {
protected:
    struct Size {
        const char* name;
        int width, height;
    };
    static constexpr Size SIZES[] = {{"16x9", 1280, 720}, {"4x3", 1024, 768}, {"21x9", 1680, 720}};
    // The first form is what GetLanguage returns and goes into picture names; the second is the
    // one written to the language preference.
    static constexpr const char* LANGUAGES[][2] = {{"en", "EN"}, {"ja", "JA"}};

    // The middle of the picture is lit by a card or an entry; the corners are the dark wall.
    static void ExpectLitMiddle(int width, int height) {
        stage::Image frame;
        // Reads back what was last drawn, so call this after a frame has been stepped at the
        // expected size.
        ASSERT_TRUE(stage::Graphics::ReadPixels(frame));
        ASSERT_EQ(frame.Width(), width);
        uint8_t middle[4], corner[4];
        frame.GetPixel(width / 2, height / 2, middle);
        frame.GetPixel(4, height - 4, corner);
        // Sums red, green and blue and leaves alpha out. The margin of 120 is 40 per channel on
        // average: a corner of 20, 20, 20 sums to 60, so the middle must sum to more than 180.
        EXPECT_GT(middle[0] + middle[1] + middle[2], corner[0] + corner[1] + corner[2] + 120);
    }
    void Reboot(const char* language, const Size& size) {
        // Harmless on the first round, when nothing runs yet. The language is stored after the
        // stop and before the boot, so the new run starts with it.
        StopGame();
        GamePreferences::Set(PrefKeys::LANGUAGE, std::string(language));
        ASSERT_TRUE(BootToPackages(size.width, size.height));
        Advance(0.6f);
    }
};

TEST_F(PackagesScreenLookTest, TheMenuPageAndAChapterListAtEveryAspect) {
    for (const auto& language : LANGUAGES) {
        for (const Size& size : SIZES) {
            SCOPED_TRACE(std::string(language[0]) + " " + size.name);
            // A finished part one with the menu page last: the menu page.
            ProgressManager::SetReachedEpisodeNumber(0, 2, part1Package.get());
            ProgressManager::SetReachedChapterNumber(24, part1Package.get());
            GamePreferences::Set(PrefKeys::LAST_PLAYED_PACKAGE, std::string("MainMenu"));
            Reboot(language[1], size);
            ASSERT_TRUE(Shown("PackagesCanvas/MainMenuPage"));
            // Wrapped in std::string so that the characters are compared and not two pointers.
            EXPECT_EQ(TextAt("PackagesCanvas/EnergyPanel/Timer"), std::string(language[0]) == "ja" ? "満タン" : "Full");
            Screenshot(std::string("packages_menu_") + language[0] + "_" + size.name);
            ExpectLitMiddle(size.width, size.height);

            // Part one under way: a finished, an open, a locked and a coming-soon card.
            ProgressManager::SetReachedChapterNumber(2, part1Package.get());
            // Five episodes of chapter 1 go with reached chapter 2. The stored package is still
            // "MainMenu", yet the list opens because part one is no longer finished.
            ProgressManager::SetReachedEpisodeNumber(1, 5, part1Package.get());
            ProgressManager::SetLastPlayedChapterNumber(1, part1Package.get());
            Reboot(language[1], size);
            ASSERT_TRUE(Shown("PackagesCanvas/Part1Chapters"));
            Screenshot(std::string("packages_list_") + language[0] + "_" + size.name);
            ExpectLitMiddle(size.width, size.height);
            // The next round's menu page setup doesn't write chapter 1's episodes, so they go back
            // to 0 here.
            ProgressManager::SetReachedEpisodeNumber(1, 0, part1Package.get());
        }
    }
}

TEST_F(PackagesScreenLookTest, TheProgressAnimationMidWay) {
    for (const auto& language : LANGUAGES) {
        for (const Size& size : {SIZES[0], SIZES[1]}) {
            SCOPED_TRACE(std::string(language[0]) + " " + size.name);
            ProgressManager::SetReachedEpisodeNumber(0, 2, part1Package.get());
            ProgressManager::SetReachedChapterNumber(2, part1Package.get());
            ProgressManager::SetReachedEpisodeNumber(1, 3, part1Package.get());
            Reboot(language[1], size);
            // The stored language holds across the restart.
            EXPECT_EQ(ProgressManager::GetLanguage(), language[0]);
            LevelLoaderManager& flow = *LevelLoaderManager::Instance;
            // Choosing the chapter starts loading its episode, so the test waits for the gameplay
            // controller before it completes the episode.
            flow.SetCurrChapterNumber(part1Package.get(), 1);
            ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return GameController::sInstantiated; }, 600, FRAME));
            // Completion, the recorded action and the return follow in this order, so the packages
            // screen finds a finished episode to animate when it loads.
            flow.EpisodeCompleted();
            flow.AddAction(PlayersActions::EPISODE_COMPLETED);
            flow.LoadPackagesScreen();
            ASSERT_TRUE(stage::FrameLoop::RunUntil(
                [] { return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::PACKAGES_SCENE_NAME; }, 600,
                FRAME));
            // A separate wait, since the loading screen can still cover the packages scene once
            // that scene is current.
            ASSERT_TRUE(stage::FrameLoop::RunUntil(
                [] { return !(LoadingAnimation::Instance && LoadingAnimation::Instance->IsShown()); }, 600, FRAME));
            // The bar of chapter 1 runs from 3 to 4 episodes of 8.
            ASSERT_TRUE(stage::FrameLoop::RunUntil(
                [] {
                    const stage::Object* fill = Card(1, "Available/Progress/Track/Fill");
                    // A card that isn't there yet reads as 0 and keeps the wait going.
                    const float f = fill ? fill->GetComponent<stage::UiImage>()->GetFillAmount() : 0;
                    // The bar goes from 3/8 = 0.375 to 4/8 = 0.5, so 0.43 stops the wait a little
                    // before the middle of its run.
                    return f > 0.43f;
                },
                300, FRAME));
            Screenshot(std::string("packages_progress_") + language[0] + "_" + size.name);
            // Read again because the screenshot stepped another frame; the bar must still be short
            // of its end.
            const float f = Card(1, "Available/Progress/Track/Fill")->GetComponent<stage::UiImage>()->GetFillAmount();
            EXPECT_GT(f, 0.375f);
            EXPECT_LT(f, 0.5f);
            EXPECT_TRUE(CardShown(1, "Available/Progress/Track/Glow20"));
            EXPECT_EQ(CardText(1, "Available/PlayButton/Label"), std::string(language[0]) == "ja" ? "プレイ" : "Play");
            // Time enough for the bar to finish, so the label can be checked at its final 4 of 8.
            Advance(1.5f);
            EXPECT_EQ(CardText(1, "Available/Progress/Percent"), "50%");
            ProgressManager::SetReachedEpisodeNumber(1, 0, part1Package.get());
        }
    }
}

}  // namespace
}  // namespace hog
