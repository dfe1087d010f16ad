/*
 * Drives the game headless through a downloaded chapter, using a local nginx as the content server
 * and a temporary data folder. SetUp points the game's address settings at that server. Each test
 * then boots to the packages screen, asks for chapter 4 and steps frames until the state it waits
 * for appears. Network work runs in real time while frames run in game time, so the waiting loops
 * sleep a little on each step. Restart throws away the world but keeps the data folder, which is
 * how a second start finds the cached chapter. Static flags and singletons outlive a world, so
 * they are cleared by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/assets/Resources.h"
#include "engine/automation/SceneQuery.h"
#include "engine/assets/pack/PackedFile.h"
#include "engine/backend/Backend.h"
#include "engine/backend/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/Files.h"
#include "engine/platform/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/content/AssetLoader.h"
#include "game/content/DownloadableContentController.h"
#include "game/content/LoadingAnimation.h"
#include "game/content/WarningDialogsController.h"
#include "game/episode/FindableObject.h"
#include "game/episode/GameController.h"
#include "game/episode/GameModel.h"
#include "game/flow/IConsentPrompt.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"
#include "game/flow/ProgressManager.h"
#include "game/flow/TermsOfUse.h"
#include "game/support/GameFixture.h"
#include "game/support/ScreenProbe.h"
#include "integration/NginxServer.h"

namespace hog {
namespace {

namespace fs = std::filesystem;

// Confirms inside the call itself, so the boot passes the Consent scene without a tap and without
// waiting a frame.
class AcceptedConsent : public IConsentPrompt {
public:
    void HandleConsent(std::function<void()> onConfirmed) override { onConfirmed(); }
};

// The real game from its first scene, headless, with part one's chapters 4 to 6 as the build
// packs them, served by nginx with the shipped site rules: a player whose progress is at chapter
// 4 starts it from the packages screen, the loading screen follows the download, the chapter is
// played; started again with nginx stopped, it comes from the cache.
class DownloadedChapterTest : public testing::GameFixture, public testing::ScreenProbe {
protected:
    static constexpr float FRAME = 1.0f / 60;

    void SetUp() override {
        GameFixture::SetUp();
        stage::SpriteLibrary::Reset();
        // Authored resources come from the source tree and generated ones from the build folder,
        // so the tests need a finished build as well as a checkout.
        stage::Resources::SetRoots({stage::testing::SourceDir() + "/assets/resources",
                                    std::string(HOG_BINARY_DIR) + "/generated/resources"});
        stage::SceneManager::SetScenesFolder(stage::testing::SourceDir() + "/assets/scenes");
        // Has to be in place before BootAtChapterFour loads the Consent scene.
        TermsOfUse::SetConsentPrompt(std::make_shared<AcceptedConsent>());
        stage::Runtime::Start({_folder.Path(), true, false});
        // The server's files are the build's own output, while its working folder lies inside the
        // test's temporary folder.
        nginx = std::make_unique<testing::NginxServer>(std::string(HOG_BINARY_DIR) + "/server", _folder / "nginx");
        // A phone's network, not loopback's: the download takes a few seconds.
        nginx->SetExtraDirectives("limit_rate 300k;");
        std::string error;
        ASSERT_TRUE(nginx->Start(&error)) << error;
        // Both address overrides have to come after Start and before the boot. They stay set when
        // a test stops nginx, so the game then talks to an address where nobody answers, and a
        // later Start brings that same address back to life.
        stage::Settings::OverrideString("contentBaseAddress", nginx->BaseAddress() + "downloadable_files_v1/");
        // The probe answers whatever the content server does: here, nginx's 404 page is an answer.
        stage::Settings::OverrideString("connectivityProbeAddress", nginx->BaseAddress() + "downloadable_files_v1/part_1_chapter_4");
    }
    // The backend stops first, while what it runs on still exists. nginx goes before the base
    // fixture's teardown because it works in a folder under _folder. The last lines put back
    // process-wide state that would otherwise leak into the next test.
    void TearDown() override {
        stage::Backend::Stop();
        TermsOfUse::SetConsentPrompt(nullptr);
        stage::SceneManager::SetScenesFolder("assets/scenes");
        nginx.reset();
        GameFixture::TearDown();
        stage::Runtime::Stop();
        stage::Screen::Reset();
        AssetLoader::sIsDownloading = false;
        WarningDialogsController::sThereIsAnError = false;
    }

    // Boots the game with progress at chapter 4 of part one and lands on the packages screen.
    bool BootAtChapterFour() {
        // The backend must run before the package is loaded and progress is written. A false from
        // this method means that a step failed or that the packages screen did not come up in
        // time.
        if (!stage::Backend::Start({stage::BackendOptions::Kind::HEADLESS, 1280, 720})) return false;
        const auto part1 = stage::Resources::Load<PackageInfo>("Packages/Part1Package");
        if (!part1) return false;
        // Progress is written before the first scene loads, so the game starts up with it. Chapter
        // 0 is marked as reached up to episode 2 and chapters 1 to 3 up to episode 8. Chapter 4
        // gets no episode number here, so a second boot does not write over what was played in it.
        ProgressManager::SetReachedChapterNumber(4, part1.get());
        ProgressManager::SetReachedEpisodeNumber(0, 2, part1.get());
        for (int chapter = 1; chapter <= 3; ++chapter) ProgressManager::SetReachedEpisodeNumber(chapter, 8, part1.get());
        if (!stage::SceneManager::LoadScene("Consent")) return false;
        // The player presses play once the loading screen is gone.
        return stage::FrameLoop::RunUntil(
            [] {
                // The scene's name alone is not enough, because the loading screen can still cover
                // the packages screen after the change. A missing loading screen counts as hidden.
                return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::PACKAGES_SCENE_NAME &&
                       !(LoadingAnimation::Instance && LoadingAnimation::Instance->IsShown());
            },
            600, FRAME);
    }

    // Presses play on chapter 4 as its card does and steps until the episode is ready, noting
    // whether the loading screen ever showed its download view.
    bool PlayChapterFour(bool& sawDownloadView) {
        LevelLoaderManager::Instance->SetCurrChapterNumber(nullptr, 4);
        // Cleared here because the first test passes the same variable to both of its starts, and
        // the second must not inherit the first one's true.
        sawDownloadView = false;
        // The bound is 3000 frames, which is 50 seconds of game time. The sleep below adds at
        // least 3 seconds of real time to that for the throttled download.
        for (int i = 0; i < 3000; ++i) {
            stage::FrameLoop::Step(FRAME);
            // Looked up again on each step, since scene changes happen inside this loop and the
            // instance may be absent.
            const LoadingAnimation* screen = LoadingAnimation::Instance.Get();
            if (screen && screen->IsShown() && screen->IsDownloadingPartShown()) {
                // Requested before the flag is set, so one run asks for a single picture, at the
                // first frame that shows the view.
                if (!sawDownloadView) stage::Backend::RequestScreenshot(Shot("download_view"));
                sawDownloadView = true;
            }
            // The scene being current does not make the episode playable. The controller must be
            // instantiated, its words dealt and the loading screen gone, or the taps that follow
            // would have nothing to hit.
            if (stage::SceneManager::CurrentSceneName() == LevelLoaderManager::GAMEPLAY_SCENE_NAME &&
                GameController::sInstantiated && GameController::Instance && !GameController::Instance->GetWords().empty() &&
                !(screen && screen->IsShown())) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Taps every asked object in turn until the episode ends; the number of finds.
    static int PlayToTheEnd(GameController& game) {
        int found = 0;
        // The limit of 20 finds keeps a game that does not end from looping forever. When the loop
        // breaks off early the count comes out short, and the caller's comparison fails.
        while (!game.GetGameStatus() && found < 20) {
            stage::Object* target = nullptr;
            // Read afresh on each pass, because a find can change which words are asked.
            const auto words = game.GetWords();
            for (size_t slot = 0; slot < words.size() && !target; ++slot) {
                if (words[slot].empty() || game.IsSlotLocked(int(slot))) continue;
                for (const auto& ref : game.GetGeneratedObjects()) {
                    auto* f = ref ? ref->GetComponent<FindableObject>() : nullptr;
                    // The object must be active as well as not yet found, since a matching word on
                    // a hidden object gives nothing to tap. The first match for the earliest
                    // usable slot wins.
                    if (f && !f->IsFounded() && ref->IsActiveInHierarchy() && f->GetWord() == words[slot]) {
                        target = ref.Get();
                        break;
                    }
                }
            }
            if (!target) break;
            TapWorld(target->GetTransform().GetPosition());
            // A tap that did not register would be repeated on the same target, so the loop gives
            // up here.
            if (!target->GetComponent<FindableObject>()->IsFounded()) break;
            ++found;
            // Lets 2.2 seconds of game time, about 132 frames, pass so that the find can play out
            // before the slots are read again.
            stage::FrameLoop::Advance(2.2, FRAME);
        }
        return found;
    }

    // Back to a fresh world in the same data folder, as a second start of the game.
    void Restart() {
        // The backend stops before the resources it may be using are released. The data folder,
        // the address overrides and the resource roots are left alone, so the next boot sees the
        // same player and the same cache.
        stage::Backend::Stop();
        stage::FrameLoop::ResetForTests();
        stage::Resources::ReleaseAll();
        stage::SpriteLibrary::Reset();
        AssetLoader::sIsDownloading = false;
    }

    std::unique_ptr<testing::NginxServer> nginx;
};

TEST_F(DownloadedChapterTest, ChapterFourDownloadsFromNginxPlaysAndPlaysAgainFromTheCacheWithNginxStopped) {
    const std::string server = std::string(HOG_BINARY_DIR) + "/server/downloadable_files_v1/part_1_chapter_4";
    // Checked first so that a missing build step fails with this message and not as a download
    // that times out.
    ASSERT_TRUE(fs::exists(server)) << "the build packs chapter 4 into build/server";
    stage::LogCapture quiet;
    ASSERT_TRUE(BootAtChapterFour());

    bool sawDownloadView = false;
    ASSERT_TRUE(PlayChapterFour(sawDownloadView));
    EXPECT_TRUE(sawDownloadView) << "the loading screen follows the download";
    AssetLoader* loader = AssetLoader::Instance.Get();
    ASSERT_NE(loader, nullptr);
    // One download started and a chapter not loaded locally together show that it came over the
    // network.
    EXPECT_EQ(loader->GetDownloadsStarted(), 1);
    EXPECT_FALSE(loader->IsLoadedLocally());
    ASSERT_NE(loader->GetLoadedChapter(), nullptr);
    EXPECT_EQ(loader->GetLoadedChapter()->GetName(), "Chapter_4");
    const std::string cacheFile = AssetLoader::CachePath("PART_1", "Chapter_4");
    // Opening the file as a pack proves more than its existence would: what was cached can be read
    // back.
    EXPECT_NE(stage::PackedFile::Open(cacheFile), nullptr);

    GameController& game = *GameController::Instance;
    EXPECT_EQ(game.GetChapterNumber(), 4);
    EXPECT_EQ(game.GetEpisodeNumber(), 0);
    EXPECT_EQ(game.GetGameModel()->GetEpisodeWords().size(), 9u);
    // The street is drawn from the downloaded pictures.
    const stage::Object* tile = stage::World::FindByPath("Chapter_4/Background_0", true);
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(tile->GetComponent<stage::SpriteRenderer>()->GetSprite(), nullptr);
    stage::FrameLoop::Advance(0.5, FRAME);
    stage::Backend::RequestScreenshot(Shot("chapter_4_episode_0"));
    stage::FrameLoop::Step(FRAME);

    // Nine finds match the nine words checked above, so no word was left over and no tap missed.
    EXPECT_EQ(PlayToTheEnd(game), 9);
    EXPECT_TRUE(game.GetGameStatus());
    // Finishing episode 0 moves the reached episode to 1, which is the one the second start has to
    // open.
    EXPECT_EQ(ProgressManager::GetReachedEpisodeNumber(4), 1);

    // A second start: the server is gone, the chapter comes from the cache.
    nginx->Stop();
    Restart();
    ASSERT_TRUE(BootAtChapterFour());
    ASSERT_TRUE(PlayChapterFour(sawDownloadView));
    EXPECT_FALSE(sawDownloadView) << "nothing to download";
    // The restart destroyed the earlier world, so the loader is fetched again. The old pointer and
    // the game reference above must not be used from here on.
    loader = AssetLoader::Instance.Get();
    // The count belongs to the new loader, so it starts again from zero and does not include the
    // first run's download.
    EXPECT_EQ(loader->GetDownloadsStarted(), 0);
    EXPECT_TRUE(loader->IsLoadedLocally());
    EXPECT_EQ(GameController::Instance->GetEpisodeNumber(), 1);
    EXPECT_FALSE(WarningDialogsController::Instance && WarningDialogsController::Instance->IsDialogShown());
}

// Stops nginx before the boot, so neither the content address nor the probe address answers and
// the loader has to report a missing connection. Starting nginx again lets the retry succeed.
TEST_F(DownloadedChapterTest, WithoutANetworkTheWarningShowsAndItsRetryPlaysOnceTheNetworkIsBack) {
    stage::LogCapture quiet;
    nginx->Stop();
    ASSERT_TRUE(BootAtChapterFour());
    LevelLoaderManager::Instance->SetCurrChapterNumber(nullptr, 4);
    WarningDialogsController* dialog = nullptr;
    auto warningUp = [&] {
        return stage::FrameLoop::RunUntil(
            [&] {
                // The failure arrives in real time, so frames stepped without a pause could use up
                // the limit before it does.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                dialog = WarningDialogsController::Instance.Get();
                return dialog && dialog->IsDialogShown();
            },
            1200, FRAME);
    };
    ASSERT_TRUE(warningUp());
    EXPECT_EQ(dialog->GetErrorCode(), ErrorCode::NO_INTERNET_CONNECTION);
    stage::FrameLoop::Advance(0.3, FRAME);
    stage::Backend::RequestScreenshot(Shot("warning_no_internet"));
    stage::FrameLoop::Step(FRAME);
    // The download bar stands still behind the warning, and the episode waits.
    EXPECT_TRUE(WarningDialogsController::sThereIsAnError);
    EXPECT_FALSE(GameController::sInstantiated);

    // The network is back (the same address): retry downloads the chapter and the episode starts.
    ASSERT_TRUE(nginx->Start());
    TapElement("WarningDialog/WarningCanvas/Dialog/Body/RetryButton");
    EXPECT_FALSE(dialog->IsDialogShown());
    EXPECT_FALSE(WarningDialogsController::sThereIsAnError);
    ASSERT_TRUE(stage::FrameLoop::RunUntil(
        [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return GameController::sInstantiated && !(LoadingAnimation::Instance && LoadingAnimation::Instance->IsShown());
        },
        3000, FRAME));
    EXPECT_EQ(AssetLoader::Instance->GetLoadedChapter()->GetName(), "Chapter_4");
    // The same loader lived through the warning, so its failed attempt and the retry add up to
    // two.
    EXPECT_EQ(AssetLoader::Instance->GetDownloadsStarted(), 2);
}

// Reaches the same warning as the test above but closes it, which must clear the error and bring
// the player back to the packages screen with no loading screen left over it.
TEST_F(DownloadedChapterTest, TheWarningsBackButtonLeavesForThePackagesScreen) {
    stage::LogCapture quiet;
    nginx->Stop();
    ASSERT_TRUE(BootAtChapterFour());
    LevelLoaderManager::Instance->SetCurrChapterNumber(nullptr, 4);
    ASSERT_TRUE(stage::FrameLoop::RunUntil(
        [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return WarningDialogsController::Instance && WarningDialogsController::Instance->IsDialogShown();
        },
        1200, FRAME));
    stage::FrameLoop::Advance(1, FRAME);
    TapElement("WarningDialog/WarningCanvas/Dialog/Body/CloseButton");
    EXPECT_FALSE(WarningDialogsController::Instance->IsDialogShown());
    EXPECT_FALSE(WarningDialogsController::sThereIsAnError);
    EXPECT_TRUE(stage::FrameLoop::RunUntil(
        [] {
            return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::PACKAGES_SCENE_NAME &&
                   !(LoadingAnimation::Instance && LoadingAnimation::Instance->IsShown());
        },
        600, FRAME));
}

}  // namespace
}  // namespace hog
