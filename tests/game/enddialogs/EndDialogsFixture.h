/*
 * Builds a small episode scene on disk, loads it through the level flow, and drives the
 * end-of-episode dialogs by injected taps. SetUp has to create the progress, flow and wallet
 * objects first; PlayEpisode then saves the progress, waits for the scene and fills in the dialogs
 * and episodeEnd pointers the tests work with. Fake components placed in that scene count the
 * calls the dialogs make. A test therefore acts through the dialog controller or Tap, steps some
 * frames, and reads counters, texts and active flags afterwards.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/automation/SceneQuery.h"
#include "engine/backend/Backend.h"
#include "engine/backend/Screen.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPointerDispatch.h"
#include "game/economy/CurrenciesController.h"
#include "game/economy/WalletBootstrap.h"
#include "game/episode/IEpisodeEnd.h"
#include "game/episode/IMarketCoinsTab.h"
#include "game/episode/IRewardedSkipAd.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/ProgressManager.h"
#include "game/menus/DialogsController.h"
#include "game/support/GameFixture.h"
#include "support/SourceDir.h"

namespace hog::testing {

// The running episode as the end dialogs see it; it records what they ask of it.
class FakeEpisodeEnd : public stage::Component, public IEpisodeEnd {
public:
    bool HasTimer() const override { return hasTimer; }
    // The cast drops the fraction, so a test that sets 47.9 seconds has the dialogs see 47.
    int GetRemainingTime() const override { return static_cast<int>(timeRemaining); }
    bool GetStarGranted() const override { return starGranted; }
    // Only counts the call and leaves timeRemaining as it was, so a test can still work out the
    // expected reward from it after the dialog has run.
    void ConvertTimeToCoins() override { ++conversions; }
    void AddTime(int seconds) override {
        // Adds to what is left instead of replacing it; from the default of zero, a purchase of 30
        // seconds reads back as exactly 30. The separate resumed flag records that the call came
        // at all, whatever the amount.
        timeRemaining += static_cast<float>(seconds);
        resumed = true;
    }
    void SkipMinigame() override { ++skips; }

    bool hasTimer = true;
    float timeRemaining = 0;
    bool starGranted = false;
    int conversions = 0;
    bool resumed = false;
    int skips = 0;
};

// The advertising layer with or without a rewarded advertisement ready.
class FakeSkipAd : public stage::Component, public IRewardedSkipAd {
public:
    bool ShowRewardedToSkipMinigame() override {
        // Counted before the answer is given, so a refused request shows up in the tests as well
        // as a granted one.
        ++requests;
        return loaded;
    }
    void TryToLoadRewardedIfItsNotLoaded() override { ++loads; }

    bool loaded = false;
    int requests = 0;
    int loads = 0;
};

// The market's coins page.
class FakeMarket : public stage::Component, public IMarketCoinsTab {
public:
    void OpenDialogInCoinsTab() override { ++coinsTabOpenings; }
    int coinsTabOpenings = 0;
};

// The end dialogs included in an episode scene the way the game's episode scene includes them,
// with the scene flow, the wallet and saved progress living across the scene change.
class EndDialogsFixture : public GameFixture {
protected:
    // Simulated seconds per step: 50 steps make one second, and the tests turn a duration into
    // steps with int(seconds / FRAME).
    static constexpr float FRAME = 0.02f;

    // The dialogs under an overlay canvas, wired into the dialog manager; the clue dialog's
    // button closes it through the manager.
    static constexpr const char* EPISODE_SCENE = R"({"roots": [
  {"id": "episode", "name": "Episode"},
  {"id": "camera", "name": "Main Camera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera", "backgroundColor": [96, 112, 104, 255]}]},
  {"id": "market", "name": "MarketDialog", "active": false, "children": [{"name": "Body"}]},
  {"id": "dialogsCanvas", "name": "DialogsCanvas",
   "components": [
     {"type": "Canvas", "renderMode": "OVERLAY", "sortingLayerName": "UI", "sortingOrder": 100},
     {"type": "CanvasScaler", "uiScaleMode": "SCALE_WITH_SCREEN_SIZE", "referenceResolution": [1920, 1080],
      "matchWidthOrHeight": 1}],
   "children": [
     {"id": "blur", "name": "Blur", "active": false,
      "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                     {"type": "Image", "color": [40, 30, 24, 120]}]},
     {"template": "Dialogs/EpisodeCompletedDialog", "id": "victory"},
     {"template": "Dialogs/EpisodeFailedDialog", "id": "failure"},
     {"template": "Dialogs/LevelPausedDialog", "id": "pause"},
     {"template": "Dialogs/SkipMinigameDialog", "id": "skip"},
     {"template": "Dialogs/ClueFoundedDialog", "id": "clue",
      "children": {"Body/CloseButton": {"components": {"Button": {"onClick": [
        {"target": "#dialogs", "method": "DialogsController.HideClueFoundedDialog"}]}}}}}
   ]},
  {"template": "Menus/DialogsController", "id": "dialogs",
   "components": {"DialogsController": {
     "blurImage": "#blur",
     "marketDialog": "#market",
     "levelCompleteDialog": "#victory",
     "levelFailedDialog": "#failure",
     "pauseStateDialog": "#pause",
     "skipMinigameDialog": "#skip",
     "disabledSkipMinigameButton": "#skip/DisabledSkipButton",
     "activeSkipMinigameButton": "#skip/ActiveSkipButton",
     "clueFoundedDialog": "#clue",
     "clueImage": "#clue/Body/ClueImage",
     "clueDescriptionText": "#clue/Body/Description"}}}
]})";

    void SetUp() override {
        GameFixture::SetUp();
        // Resources come from two places, the source tree and the folder of generated files in the
        // build output, so the build must have produced the latter before these tests run.
        stage::Resources::SetRoots({std::filesystem::path(stage::testing::SourceDir()) / "assets/resources",
                                    std::filesystem::path(HOG_BINARY_DIR) / "generated/resources"});
        stage::Platform::SetHeadless(true);
        // Screen, input and pointer dispatch keep global state, which is cleared here so that
        // nothing from an earlier test in the same process reaches this one.
        stage::Screen::Reset();
        stage::Input::Reset();
        stage::Input::Install();
        stage::UiPointerDispatch::Reset();
        std::filesystem::create_directories(_folder / "scenes");
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before any scene is loaded from the folder.
        std::ofstream(_folder / "scenes/GamePlay.scene.json") << EPISODE_SCENE;
        // A bare scene is enough here: tests that leave the episode only wait for its name to
        // become current.
        std::ofstream(_folder / "scenes/PackagesScene.scene.json") << R"({"roots": [{"name": "Packages"}]})";
        stage::SceneManager::SetScenesFolder(_folder / "scenes");

        MakePackagesController();
        stage::Object::Create("Progress")->AddComponent<ProgressManager>();
        flow = stage::Object::Create("Flow")->AddComponent<LevelLoaderManager>();
        wallet = WalletBootstrap::CreateWallet().currencies;
        StepFrames(1, FRAME);
    }
    void TearDown() override {
        // Undoes the global settings made in SetUp, so a later test does not look for scenes in
        // this test's folder or stay headless. The base fixture goes last, as it was set up first.
        stage::Backend::Stop();
        stage::UiPointerDispatch::Reset();
        stage::Input::Uninstall();
        stage::Input::Reset();
        stage::Screen::Reset();
        stage::SceneManager::SetScenesFolder("assets/scenes");
        stage::Platform::SetHeadless(false);
        GameFixture::TearDown();
    }

    // Plays the episode of a PART_1 chapter, waits for the episode scene, and puts the fake
    // episode into it.
    void PlayEpisode(int chapter, int episode) {
        // The progress must be saved before the chapter is chosen, because the flow is given only
        // a chapter and takes the episode from the saved progress. PlayEpisode(2, 3) stores
        // episode 3 for chapter 2, and the check on GetEpisodeNumber below confirms that the flow
        // picked it up.
        ProgressManager::SetReachedEpisodeNumber(chapter, episode, part1.get());
        flow->SetCurrChapterNumber(part1.get(), chapter);
        // Waits at most 200 steps, four simulated seconds, for both the scene name and its dialog
        // controller.
        ASSERT_TRUE(stage::FrameLoop::RunUntil(
            [] { return stage::World::SceneName() == "GamePlay" && stage::World::FindObjectOfType<DialogsController>(); },
            200, FRAME));
        StepFrames(60, FRAME);  // the loading routine's hold at a full bar
        ASSERT_EQ(flow->GetEpisodeNumber(), episode);
        // Each call adds a new fake, so its counters start from zero even when one test plays
        // several episodes in a loop. Values such as timeRemaining must be set after this call.
        episodeEnd = Find("Episode")->AddComponent<FakeEpisodeEnd>();
        dialogs = stage::World::FindObjectOfType<DialogsController>();
    }

    // The second argument lets the search reach inactive objects, which the tests need in order to
    // find hidden dialogs and buttons.
    static stage::Object* Find(const std::string& path) { return stage::World::FindByPath(path, true); }
    static std::string TextAt(const std::string& path) {
        stage::Object* o = Find(path);
        const stage::Text* text = o ? o->GetComponent<stage::Text>() : nullptr;
        // A missing object or text yields a marker holding the path, so a comparison fails with a
        // readable message instead of dereferencing null.
        return text ? text->GetText() : "<no text at " + path + ">";
    }
    // A tap through the input queue on the middle of the element.
    static void Tap(const std::string& path) {
        stage::Object* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        // A hidden element stops the tap here, before the press could land on whatever else lies
        // at that point.
        ASSERT_TRUE(o->IsActiveInHierarchy()) << path << " is hidden";
        const auto at = stage::SceneQuery::TapPoint(*o);
        ASSERT_TRUE(at.has_value()) << path;
        // Press and release each get a frame of their own, so the UI handles them as two separate
        // events, and the effects of the click can be checked on return.
        stage::InputQueue::PushMouseDown(*at);
        StepFrames(1, FRAME);
        stage::InputQueue::PushMouseUp(*at);
        StepFrames(1, FRAME);
    }
    // Leaves the wallet with exactly this many coins.
    void SetCoins(int coins) {
        // Works by the difference: with 1400 coins held and 600 wanted it spends 800. An equal
        // amount changes nothing.
        const int now = wallet->GetCoinsCount();
        if (now > coins) {
            ASSERT_TRUE(wallet->UseCoins(now - coins));
        }
        if (now < coins) wallet->AddCoins(coins - now, false);
    }

    LevelLoaderManager* flow = nullptr;
    CurrenciesController* wallet = nullptr;
    // This and episodeEnd are null until PlayEpisode has run, and they point into the scene that
    // it loaded.
    DialogsController* dialogs = nullptr;
    FakeEpisodeEnd* episodeEnd = nullptr;
};

}  // namespace hog::testing
