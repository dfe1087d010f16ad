#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/backend/Backend.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/UiImage.h"
#include "game/content/IDownloadProgress.h"
#include "game/content/LoadingAnimation.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/TermsOfUse.h"
#include "game/support/GameFixture.h"

namespace hog {
namespace {

// A content loader that is fetching the chapter the episode waits for.
class ArrivingChapter : public stage::Component, public IDownloadProgress {
public:
    bool DownloadingInBackgroundMode() const override { return false; }
    float GetDownloadedPercent() const override { return percent; }
    float percent = 0;
};

// The real start-up scenes, the bootstrap's loading screen and the pipeline's art, stepped at
// 60 frames per second from the consent scene of a new player.
class LoadingStartUpTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        stage::Resources::SetRoots({stage::testing::SourceDir() + "/assets/resources",
                                    std::string(HOG_BINARY_DIR) + "/generated/resources"});
        stage::SpriteLibrary::Reset();
        stage::FontLibrary::Reset();
        stage::SceneManager::SetScenesFolder(stage::testing::SourceDir() + "/assets/scenes");
        stage::SceneManager::AddSceneLoadedListener([this](const std::string& name) {
            if (name == "GamePlay") gamePlayLoadedAt = stage::Time::TimeSinceStart();
        });
    }
    void TearDown() override {
        if (stage::Graphics::GetRenderer()) stage::ReleaseGlyphCache(stage::Graphics::GetRenderer());
        stage::Backend::Stop();
        LevelLoaderManager::SetReadyCheck("GamePlay", nullptr);
        stage::SceneManager::SetScenesFolder("assets/scenes");
        GameFixture::TearDown();
        stage::SpriteLibrary::Reset();
        stage::FontLibrary::Reset();
    }

    // Starts the game; without a consent pop-up in the build the consent step goes straight on.
    void Launch() {
        quiet = std::make_unique<stage::LogCapture>();
        ASSERT_TRUE(stage::SceneManager::LoadScene("Consent"));
    }
    // One frame, noting when the screen first showed and when it went away.
    void Frame() {
        StepFrames(1, FRAME);
        LoadingAnimation* screen = LoadingAnimation::Instance.Get();
        const bool shown = screen && screen->IsShown();
        if (shown && shownAt < 0) shownAt = stage::Time::TimeSinceStart();
        if (!shown && shownAt >= 0 && hiddenAt < 0) hiddenAt = stage::Time::TimeSinceStart();
        if (shown) fills.push_back(Fill(*screen, "LoadingPanel"));
    }
    bool FramesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    static stage::Object* Part(const LoadingAnimation& screen, const std::string& path) {
        return screen.GetObject()->FindChild("LoadingGraphic/LoadingCanvas/" + path);
    }
    static float Fill(const LoadingAnimation& screen, const std::string& panel) {
        return Part(screen, panel + "/Fill")->GetComponent<stage::UiImage>()->GetFillAmount();
    }

    static constexpr float FRAME = 1.0f / 60;
    std::unique_ptr<stage::LogCapture> quiet;
    double gamePlayLoadedAt = -1;
    double shownAt = -1;
    double hiddenAt = -1;
    std::vector<float> fills;
};

TEST_F(LoadingStartUpTest, TheFirstSceneChangeShowsTheGameUntilTheEpisodeSceneIsIn) {
    Launch();
    ASSERT_TRUE(FramesUntil([&] { return hiddenAt >= 0; }));
    LoadingAnimation* screen = LoadingAnimation::Instance.Get();
    ASSERT_NE(screen, nullptr) << "the bootstrap made the screen";
    EXPECT_TRUE(screen->GetObject()->IsSurviving());
    EXPECT_EQ(stage::SceneManager::CurrentSceneName(), "GamePlay");

    // Up before the episode scene arrived, down after it plus the hold at a full bar.
    ASSERT_GE(gamePlayLoadedAt, 0);
    EXPECT_LT(shownAt, gamePlayLoadedAt);
    EXPECT_GE(hiddenAt - gamePlayLoadedAt, LevelLoaderManager::FULL_BAR_HOLD_SECONDS);
    EXPECT_LE(hiddenAt - gamePlayLoadedAt, LevelLoaderManager::FULL_BAR_HOLD_SECONDS + 0.25);

    // The bar only ever grew, and it was full before the screen went.
    ASSERT_FALSE(fills.empty());
    for (size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]) << "frame " << i;
    EXPECT_EQ(fills.back(), 1);

    // The first loading of the run: the game's name over the whole-game picture.
    EXPECT_TRUE(Part(*screen, "GameName")->IsActiveSelf());
    EXPECT_TRUE(Part(*screen, "LoadingTextForWholeGame")->IsActiveSelf());
    EXPECT_FALSE(Part(*screen, "BlackBg")->IsActiveSelf());
    EXPECT_EQ(Part(*screen, "Background")->GetComponent<stage::SpriteRenderer>()->GetSprite()->GetName(),
              "loading_background");
    EXPECT_FALSE(screen->IsFirstLoading());

    // Nothing brings it back by itself.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(screen->IsShown());
}

TEST_F(LoadingStartUpTest, AnEpisodeWaitingForItsChapterShowsTheDownloadUntilItIsReady) {
    bool chapterInPlace = false;
    LevelLoaderManager::SetReadyCheck("GamePlay", [&] { return chapterInPlace; });
    stage::Object* loader = stage::Object::Create("Loader");
    auto* download = loader->AddComponent<ArrivingChapter>();
    stage::World::MarkSurviving(loader);
    download->percent = 0.5f;

    Launch();
    ASSERT_TRUE(FramesUntil([] {
        const LoadingAnimation* s = LoadingAnimation::Instance.Get();
        return s && s->IsDownloadingPartShown();
    }));
    LoadingAnimation* screen = LoadingAnimation::Instance.Get();
    EXPECT_EQ(stage::SceneManager::CurrentSceneName(), "GamePlay");
    EXPECT_GE(stage::Time::TimeSinceStart() - gamePlayLoadedAt, LevelLoaderManager::FULL_BAR_HOLD_SECONDS);
    EXPECT_FALSE(screen->IsLoadingPartShown());

    // The download bar follows the loader, 0.05 a frame from the frame it showed.
    EXPECT_NEAR(Fill(*screen, "DownloadingPanel"), 0.05f, 1e-5f);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_NEAR(Fill(*screen, "DownloadingPanel"), 0.3f, 1e-5f);
    download->percent = 0.9f;
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_NEAR(Fill(*screen, "DownloadingPanel"), 0.9f, 1e-5f);
    EXPECT_TRUE(screen->IsShown());

    chapterInPlace = true;
    ASSERT_TRUE(FramesUntil([&] { return !screen->IsShown(); }, 3));
}

TEST_F(LoadingStartUpTest, TheScreenIsDrawnOverTheStartUpScenesThroughItsOwnCamera) {
    ASSERT_TRUE(stage::Backend::Start({stage::BackendOptions::Kind::HEADLESS, 960, 540}));
    Launch();
    ASSERT_TRUE(FramesUntil([&] { return !fills.empty() && fills.back() >= 0.5f; }));
    stage::Image frame;
    ASSERT_TRUE(stage::Graphics::ReadPixels(frame));
    if (std::getenv("HOG_SAVE_SCREENSHOTS")) {
        ASSERT_TRUE(frame.SavePng("/tmp/loading_start_up.png"));
    }

    auto near = [](const uint8_t* p, int r, int g, int b, int tolerance) {
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    };
    uint8_t p[4];
    // The bar (1000 by 52 at 80 above the bottom, half size here): filled on its left, the
    // dark track on its right, the frame round it.
    frame.GetPixel(245, 500, p);
    EXPECT_TRUE(near(p, 0xE0, 0xA9, 0x3E, 8)) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    frame.GetPixel(715, 500, p);
    EXPECT_TRUE(near(p, 0x1E, 0x12, 0x0A, 8)) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    frame.GetPixel(231, 500, p);
    EXPECT_TRUE(near(p, 0xC9, 0xA4, 0x5C, 8)) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    // The whole-game picture behind it: warm brown, never the black of an empty frame.
    frame.GetPixel(100, 270, p);
    EXPECT_GT(p[0], p[2] + 20);
    EXPECT_GT(p[0], 40);
}

}  // namespace
}  // namespace hog
