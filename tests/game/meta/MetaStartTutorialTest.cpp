// The packages screen's pointer at the meta game: shown once per installation when the queued
// action asks for it, with its text, leaving the meta game button the only one to press.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/flow/PrefKeys.h"
#include "game/menus/PackagesScreen.h"
#include "game/support/BootedGame.h"
#include "game/tutorials/TutorialDialogInfo.h"

namespace hog::testing {
namespace {

constexpr const char* TUTORIAL = "PackagesCanvas/MetaTutorial";

class MetaStartTutorial : public BootedGame {
protected:
    void SetUp() override {
        BootedGame::SetUp();
        ASSERT_TRUE(BootToPackages("en"));
        // The first episode of the third chapter is behind the player: the meta game is open.
        const auto part1 = stage::Resources::Load<PackageInfo>("Packages/Part1Package");
        ProgressManager::SetReachedEpisodeNumber(2, 1, part1.get());
    }
    // Back on the packages screen with the meta tutorial queued, as after an episode.
    static void ReturnWithTheTutorialQueued() {
        LevelLoaderManager::Instance->AddAction(PlayersActions::NEED_TO_SHOW_METAGAME_TUTORIAL);
        LevelLoaderManager::Instance->LoadPackagesScreen();
        stage::FrameLoop::RunUntil(
            [] {
                return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::PACKAGES_SCENE_NAME &&
                       !(LoadingAnimation::Instance && LoadingAnimation::Instance->IsShown());
            },
            900, FRAME);
        stage::FrameLoop::Advance(0.5, FRAME);
    }
};

TEST_F(MetaStartTutorial, TheQueuedTutorialShowsOnceWithItsTextAndBlocksTheOtherButtons) {
    ReturnWithTheTutorialQueued();
    ASSERT_TRUE(Shown(TUTORIAL));
    EXPECT_TRUE(Shown("PackagesCanvas/MetaGamePanel"));
    const auto text = stage::Resources::Load<TutorialDialogInfo>("languages/en/TutorialsInfo/packages_screen/meta_tutorial_1");
    ASSERT_TRUE(text);
    EXPECT_EQ(TextAt("PackagesCanvas/MetaTutorial/Bubble/Text"), text->GetDialogText());
    TakeShot("meta_start_tutorial");
    EXPECT_FALSE(Shown("PackagesCanvas/MetaGamePanel/MetaButton/NewTask"));
    EXPECT_TRUE(GamePreferences::Has(PrefKeys::META_START_TUTORIAL_COMPLETED));
    const auto* market = stage::World::FindByPath("PackagesCanvas/LeftCornerButtons/Market", true)->GetComponent<stage::Button>();
    EXPECT_FALSE(market->IsInteractable());

    // The flag is stored: the same queued action later shows nothing.
    ReturnWithTheTutorialQueued();
    EXPECT_FALSE(Shown(TUTORIAL));
    EXPECT_TRUE(Shown("PackagesCanvas/MetaGamePanel"));
}

}  // namespace
}  // namespace hog::testing
