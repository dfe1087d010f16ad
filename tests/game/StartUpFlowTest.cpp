/*
 * Plays the start-up scenes frame by frame and checks which scene a player reaches from the
 * consent prompt. SetUp installs a HeldConsent that stores the confirmation callback, so the flow
 * stands still until a test calls Confirm. Launch loads the first scene and confirms, and
 * RunUntilScene then steps frames until the expected scene is current. What a test puts into the
 * store before Launch decides where the flow ends.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/IConsentPrompt.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"
#include "game/flow/ProgressManager.h"
#include "game/flow/TermsOfUse.h"
#include "support/GameFixture.h"

namespace hog {
namespace {

// A consent pop-up the test answers by hand.
class HeldConsent : public IConsentPrompt {
public:
    void HandleConsent(std::function<void()> onConfirmed) override {
        // The callback is kept, not run; a second request would replace it, which is why Launch
        // checks that exactly one was made.
        ++asked;
        pending = std::move(onConfirmed);
    }
    void Confirm() {
        if (pending) pending();
    }
    int asked = 0;
    std::function<void()> pending;
};

// The real start-up scenes and content, driven frame by frame.
class StartUpFlowTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        stage::SceneManager::SetScenesFolder(stage::testing::SourceDir() + "/assets/scenes");
        consent = std::make_shared<HeldConsent>();
        TermsOfUse::SetConsentPrompt(consent);
    }
    void TearDown() override {
        // Prompt and scenes folder are set through static calls, so both are put back or the next
        // test would inherit them.
        TermsOfUse::SetConsentPrompt(nullptr);
        stage::SceneManager::SetScenesFolder("assets/scenes");
        GameFixture::TearDown();
    }

    // Starts the game at its first scene and records every scene that loads.
    void Launch() {
        // Registered before the load so that "Consent" itself is the first name recorded.
        stage::SceneManager::AddSceneLoadedListener([this](const std::string& name) { scenes.push_back(name); });
        ASSERT_TRUE(stage::SceneManager::LoadScene("Consent"));
        StepFrames(3, FRAME);
        ASSERT_EQ(consent->asked, 1);
        consent->Confirm();
    }
    bool RunUntilScene(const std::string& name) {
        // 400 frames of 1/60 s give a scene change about 6.7 s of game time.
        return stage::FrameLoop::RunUntil([&] { return stage::SceneManager::CurrentSceneName() == name; }, 400, FRAME);
    }

    static constexpr float FRAME = 1.0f / 60;
    std::shared_ptr<HeldConsent> consent;
    std::vector<std::string> scenes;
};

TEST_F(StartUpFlowTest, ANewPlayerGoesFromConsentStraightIntoTheFirstEpisode) {
    stage::LogCapture quiet;
    Launch();
    ASSERT_TRUE(RunUntilScene("GamePlay"));
    EXPECT_EQ(scenes, (std::vector<std::string>{"Consent", "RightSceneLoader", "GamePlay"}));

    LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->GetChapterNumber(), 0);
    EXPECT_EQ(flow->GetEpisodeNumber(), 0);
    const PackageInfo* package = PackagesController::Current();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->GetPackageType(), PackageType::PART_1);
    EXPECT_TRUE(Store().HasKey("part1_" + Global("LAST_PLAYED_CHAPTER_PREF")));
    // The long-lived controllers came through both scene changes.
    EXPECT_NE(ProgressManager::instance.Get(), nullptr);
    EXPECT_TRUE(flow->GetObject()->IsSurviving());
}

TEST_F(StartUpFlowTest, NothingMovesUntilThePlayerConfirms) {
    stage::LogCapture quiet;
    stage::SceneManager::AddSceneLoadedListener([this](const std::string& name) { scenes.push_back(name); });
    ASSERT_TRUE(stage::SceneManager::LoadScene("Consent"));
    StepFrames(30, FRAME);
    EXPECT_EQ(stage::SceneManager::CurrentSceneName(), "Consent");
    auto* terms = stage::World::FindObjectOfType<TermsOfUse>();
    ASSERT_NE(terms, nullptr);
    EXPECT_FALSE(terms->IsATTCompleted());
    // Confirmed from inside a frame, as a tap would be: the scene changes at that frame's end.
    bool completedInFrame = false;
    // The hook captures locals by reference, so it is removed before they go out of scope. The
    // flag keeps it from confirming again once the terms are completed.
    const int hook = stage::FrameLoop::AddHook(stage::FramePhase::UPDATE, [&] {
        if (completedInFrame) return;
        consent->Confirm();
        completedInFrame = terms->IsATTCompleted();
    });
    StepFrames(1, FRAME);
    stage::FrameLoop::RemoveHook(hook);
    EXPECT_TRUE(completedInFrame);
    ASSERT_TRUE(RunUntilScene("GamePlay"));
}

TEST_F(StartUpFlowTest, APlayerWhoHasPlayedGoesToThePackagesScreen) {
    // This one saved value, written before Launch, is all that separates this player from the new
    // one above.
    Store().SetInt("part1_" + Global("PROGRESS_PREF0"), 1);
    stage::LogCapture quiet;
    Launch();
    ASSERT_TRUE(RunUntilScene("PackagesScene"));
    // Another second of frames, so that a further scene change would show up in the recorded list.
    StepFrames(60, FRAME);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Consent", "RightSceneLoader", "PackagesScene"}));
}

}  // namespace
}  // namespace hog
