#include <gtest/gtest.h>

#include "DownloadedMinigamePlaythrough.h"
#include "engine/render/Camera.h"
#include "game/minigames/safe/SafeOpener.h"
#include "game/minigames/safe/SafePicRotatedPart.h"
#include "game/minigames/safe/SafeZoomAnimation.h"

namespace hog {
namespace {

constexpr const char* ZOOM = "Chapter_5/SafeInTheWindow";
constexpr const char* ROOT = "Chapter_5/SafeMinigame";

// Chapter 5 episode 2: the framed picture in the chemist's window hid a safe. A tap zooms in on
// it; its three picture rings turn a tenth of a turn per tap until all stand upright, the door
// opens on a file, and after the end conversation the prescription inside is collected.
class PictureSafePlaythroughTest : public testing::DownloadedMinigamePlaythrough {
protected:
    void Open() {
        ASSERT_TRUE(OpenMinigame(5, 2, ZOOM)) << Lines(quiet);
        EXPECT_FALSE(Shown(ROOT));
        TapObject(ZOOM);
        // The camera flies in for a second, then the safe takes the screen.
        stage::FrameLoop::Advance(0.5, FRAME);
        EXPECT_LT(stage::Camera::Main()->GetOrthographicSize(), 4.5f);
        ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown(ROOT); }, int(2 / FRAME), FRAME)) << Lines(quiet);
        stage::FrameLoop::Advance(0.2, FRAME);
        EXPECT_FLOAT_EQ(stage::Camera::Main()->GetOrthographicSize(), 5.0f);
        safe = stage::World::FindObjectOfType<SafeOpener>();
        ASSERT_TRUE(safe);
        ASSERT_TRUE(GameController::Instance->IsMinigameRunning());
    }
    // Taps a ring where no smaller ring lies over it.
    void TapRing(int index) {
        SafePicRotatedPart* ring = safe->GetRing(index);
        ASSERT_TRUE(ring);
        const float reach[] = {2.1f, 1.3f, 0.0f};
        TapWorld(ring->GetTransform().GetPosition() + stage::Vec3{0, reach[index], 0});
        stage::FrameLoop::Advance(0.1, FRAME);
    }

    stage::LogCapture quiet;
    SafeOpener* safe = nullptr;
};

TEST_F(PictureSafePlaythroughTest, TurningEveryRingUprightOpensTheSafeAndTheFileGivesThePrescription) {
    Open();
    EXPECT_EQ(safe->GetRing(0)->GetRotationZ(), 108);
    EXPECT_EQ(safe->GetRing(1)->GetRotationZ(), 144);
    EXPECT_EQ(safe->GetRing(2)->GetRotationZ(), 72);
    Screenshot("picture_safe_start");
    for (int i = 0; i < 3; ++i) TapRing(0);
    EXPECT_TRUE(safe->GetRing(0)->IsUpright());
    // An upright ring tapped again leaves upright: -36.
    TapRing(0);
    EXPECT_EQ(safe->GetRing(0)->GetRotationZ(), -36);
    for (int i = 0; i < 4; ++i) TapRing(1);
    for (int i = 0; i < 2; ++i) TapRing(2);
    EXPECT_TRUE(safe->GetRing(1)->IsUpright());
    EXPECT_TRUE(safe->GetRing(2)->IsUpright());
    Screenshot("picture_safe_midway");
    EXPECT_FALSE(safe->IsOpen());
    // Nine more taps bring the outer ring round; the door opens on the last one.
    for (int i = 0; i < 8; ++i) TapRing(0);
    EXPECT_FALSE(safe->IsOpen());
    TapRing(0);
    EXPECT_TRUE(safe->IsOpen());
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown(std::string(ROOT) + "/OpenedSafe/File"); }, int(3 / FRAME), FRAME));
    Screenshot("picture_safe_open");
    TapObject(std::string(ROOT) + "/OpenedSafe/File");
    EXPECT_TRUE(Shown(std::string(ROOT) + "/OpenedFile"));
    ASSERT_TRUE(DialogSystemController::isConversationShows) << "the file is talked over first";
    stage::FrameLoop::Advance(1.0, FRAME);
    Screenshot("picture_safe_solved");
    TapThroughConversation();
    ExpectVictory(quiet);
}

TEST_F(PictureSafePlaythroughTest, SkippingOpensTheSafeAtOnceButTheFileStillHasToBeTapped) {
    Open();
    TapRing(2);
    SkipWithCoins();
    EXPECT_TRUE(safe->IsOpen());
    EXPECT_FALSE(safe->IsCompleted()) << "the file is still to be read";
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown(std::string(ROOT) + "/OpenedSafe/File"); }, int(3 / FRAME), FRAME));
    // The rings no longer turn.
    EXPECT_EQ(safe->GetRing(2), nullptr);
    TapObject(std::string(ROOT) + "/OpenedSafe/File");
    ASSERT_TRUE(DialogSystemController::isConversationShows);
    TapThroughConversation();
    ExpectVictory(quiet);
}

}  // namespace
}  // namespace hog
