/*
 * Opens the pause dialog in a played episode and checks its two ways out, continuing and leaving
 * for the packages scene, and that the second is withheld in the first episode of the first
 * chapter.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/game/enddialogs/EndDialogsFixture.h"

namespace hog {
namespace {

constexpr const char* PAUSE = "DialogsCanvas/LevelPausedDialog";

class LevelPausedDialogTest : public testing::EndDialogsFixture {};

TEST_F(LevelPausedDialogTest, TheVeryFirstEpisodeHasNoWayBackToThePackagesScreen) {
    struct Case {
        int chapter;
        int episode;
        bool packagesButton;
    };
    // Only 0/0 hides the button. 0/1 and 1/0 each share one zero with it, so a condition that
    // looked at the chapter or the episode alone would fail.
    const Case cases[] = {{0, 0, false}, {0, 1, true}, {1, 0, true}, {3, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chapter) + "/" + std::to_string(c.episode));
        PlayEpisode(c.chapter, c.episode);
        dialogs->ShowPauseStateDialog(true);
        StepFrames(int(1 / FRAME), FRAME);
        ASSERT_TRUE(dialogs->IsGamePaused());
        EXPECT_EQ(Find(std::string(PAUSE) + "/Body/PackagesButton")->IsActiveInHierarchy(), c.packagesButton);
    }
}

TEST_F(LevelPausedDialogTest, ContinueClosesThePauseAndThePackagesButtonLeaves) {
    PlayEpisode(2, 1);
    dialogs->ShowPauseStateDialog(true);
    StepFrames(int(1 / FRAME), FRAME);
    Tap(std::string(PAUSE) + "/Body/ContinueButton");
    EXPECT_FALSE(dialogs->IsGamePaused());
    EXPECT_EQ(dialogs->GetOpenedDialogsCount(), 0);

    // The same dialog is opened again after being closed, so the second half also proves that a
    // pause can be repeated within one episode.
    dialogs->ShowPauseStateDialog(true);
    StepFrames(int(1 / FRAME), FRAME);
    Tap(std::string(PAUSE) + "/Body/PackagesButton");
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return stage::World::SceneName() == "PackagesScene"; }, 200, FRAME));
}

}  // namespace
}  // namespace hog
