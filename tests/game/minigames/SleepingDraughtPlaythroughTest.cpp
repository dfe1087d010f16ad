/*
 * Plays the flask-mixing minigame by tapping flasks in the scene and reading the glass's level and
 * the order poured so far. A right pour raises the level by a fixed step, a wrong one empties the
 * glass, and the fifth right one completes the draught. Open must run first, as it finds the
 * controller the checks read.
 */
#include <gtest/gtest.h>

#include "DownloadedMinigamePlaythrough.h"
#include "game/minigames/draught/Flask.h"
#include "game/minigames/draught/SleepingDrugCntrl.h"

namespace hog {
namespace {

constexpr const char* ROOT = "Chapter_5/SleepingDraughtMinigame";

// Chapter 5 episode 3: the test tubes on the kiosk counter open the chemist's four flasks, poured
// into the mixing glass in the prescription's order 1, 2, 3, 4, 2.
class SleepingDraughtPlaythroughTest : public testing::DownloadedMinigamePlaythrough {
protected:
    void Open() {
        ASSERT_TRUE(OpenMinigame(5, 3, ROOT)) << Lines(quiet);
        draught = stage::World::FindObjectOfType<SleepingDrugCntrl>();
        ASSERT_TRUE(draught);
    }
    // The default two seconds cover a whole pour; a shorter wait returns while the pour is still
    // running, which the tests use to look or press in the middle of it.
    void PressFlask(int n, float wait = 2.0f) {
        stage::Object* flask = stage::World::FindByPath(std::string(ROOT) + "/Flasks/Flask_" + std::to_string(n), true);
        ASSERT_TRUE(flask);
        TapWorld(flask->GetTransform().GetPosition());
        stage::FrameLoop::Advance(wait, FRAME);
    }

    stage::LogCapture quiet;
    SleepingDrugCntrl* draught = nullptr;
};

TEST_F(SleepingDraughtPlaythroughTest, TheRightFivePoursFillTheGlassInEqualStepsAndGiveTheDraught) {
    Open();
    EXPECT_FLOAT_EQ(draught->GetLevel(), SleepingDrugCntrl::startY);
    EXPECT_EQ(draught->GetColor(), SleepingDrugCntrl::startColor);
    Screenshot("sleeping_draught_start");
    // A wrong second pour fizzes and drains.
    PressFlask(1);
    // One pour lifts the level by 0.332, from -2.01 to -1.678.
    EXPECT_NEAR(draught->GetLevel(), -2.01f + 0.332f, 1e-3f);
    PressFlask(3, 1.6f);
    Screenshot("sleeping_draught_fizz");
    // With the 1.6 seconds already waited this makes 3.2, enough for the fizz and the draining to
    // end.
    stage::FrameLoop::Advance(1.6, FRAME);
    EXPECT_FLOAT_EQ(draught->GetLevel(), SleepingDrugCntrl::startY);
    // The first right pour is forgotten too, so the sequence below has to begin again at flask 1.
    EXPECT_EQ(draught->GetMixture().GetCurrentOrder(), "");
    EXPECT_FALSE(draught->IsBusy());
    const char* order = "12342";
    for (int i = 0; i < 5; ++i) {
        if (i == 3) {
            // Caught mid-pour: the flask tipped over the glass, the stream in its colour.
            PressFlask(order[i] - '0', 1.25f);
            Screenshot("sleeping_draught_pouring");
            stage::FrameLoop::Advance(0.75, FRAME);
        } else {
            PressFlask(order[i] - '0', i < 4 ? 2.0f : 1.6f);
        }
        // The fifth pour is left out here and compared with fullY after the loop.
        if (i < 4) {
            EXPECT_NEAR(draught->GetLevel(), -2.01f + 0.332f * float(i + 1), 1e-3f) << i;
        }
        if (i == 2) Screenshot("sleeping_draught_midway");
    }
    EXPECT_NEAR(draught->GetLevel(), SleepingDrugCntrl::fullY, 1e-3f);
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return draught->IsCompleted(); }, int(2 / FRAME), FRAME)) << Lines(quiet);
    Screenshot("sleeping_draught_solved");
    ExpectVictory(quiet);
}

TEST_F(SleepingDraughtPlaythroughTest, AFlaskPressedDuringAPourIsIgnoredAndTheSkipHandsOverTheDraught) {
    Open();
    PressFlask(1, 0.4f);
    EXPECT_TRUE(draught->IsMixingAnimationStarted());
    // Pressed 0.4 seconds into the first pour, while the mixing flag is still set.
    PressFlask(2, 0.1f);
    EXPECT_EQ(draught->GetMixture().GetCurrentOrder(), "1") << "the second flask came during the pour";
    stage::FrameLoop::Advance(2.0, FRAME);
    EXPECT_FALSE(draught->IsMixingAnimationStarted());
    // Only flask 1 has been poured, so completion can come from nothing but the skip.
    SkipWithCoins();
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return draught->IsCompleted(); }, int(2 / FRAME), FRAME));
    ExpectVictory(quiet);
}

}  // namespace
}  // namespace hog
