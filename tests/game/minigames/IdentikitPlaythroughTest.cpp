#include <gtest/gtest.h>

#include "DownloadedMinigamePlaythrough.h"
#include "game/minigames/identikit/PhotorobotManager.h"

namespace hog {
namespace {

constexpr const char* ROOT = "Chapter_6/IdentikitMinigame";

// Chapter 6 episode 1: the police file on the bench opens on a blank face; the parts the newsboy
// described are dragged into place and the finished sketch is collected.
class IdentikitPlaythroughTest : public testing::DownloadedMinigamePlaythrough {
protected:
    void Open(bool openTheFile = true) {
        ASSERT_TRUE(OpenMinigame(6, 1, ROOT)) << Lines(quiet);
        manager = stage::World::FindObjectOfType<PhotorobotManager>();
        ASSERT_TRUE(manager);
        if (openTheFile) {
            TapObject(std::string(ROOT) + "/PoliceFile");
            stage::FrameLoop::Advance(0.2, FRAME);
            ASSERT_TRUE(Shown(std::string(ROOT) + "/OpenFile"));
        }
        for (const auto& ref : manager->GetAllParts()) parts.push_back(ref.Get());
    }
    // Drags pair k's part onto its place, off by the given amount.
    void DragPair(size_t k, stage::Vec3 off = {0.12f, -0.1f, 0}) {
        stage::Object* part = manager->GetPairs()[2 * k].Get();
        stage::Object* slot = manager->GetPairs()[2 * k + 1].Get();
        ASSERT_TRUE(part && slot);
        const stage::Vec3 grab = FreePointOn(*part, parts);
        const stage::Vec3 delta = slot->GetTransform().GetPosition() - part->GetTransform().GetPosition() + off;
        DragWorld(grab, {delta.x, delta.y, 0});

    }

    stage::LogCapture quiet;
    PhotorobotManager* manager = nullptr;
    std::vector<stage::Object*> parts;
};

TEST_F(IdentikitPlaythroughTest, DraggingEveryDescribedPartIntoPlaceCompletesTheSketch) {
    Open();
    ASSERT_EQ(manager->PairCount(), 4);
    Screenshot("identikit_start");
    DragPair(0);
    DragPair(1);
    EXPECT_EQ(manager->PairsInPlace(), 2);
    Screenshot("identikit_midway");
    // Just out of reach does not count, and costs nothing.
    DragPair(2, {0.45f, 0, 0});
    EXPECT_EQ(manager->PairsInPlace(), 2);
    EXPECT_FALSE(manager->IsCompleted());
    DragPair(2, {-0.2f, 0.25f, 0});
    DragPair(3);
    ASSERT_TRUE(manager->IsCompleted()) << Lines(quiet);
    stage::FrameLoop::Advance(0.2, FRAME);
    EXPECT_TRUE(Shown(std::string(ROOT) + "/Suspect Sketch"));
    EXPECT_TRUE(Shown(std::string(ROOT) + "/BurntPhoto"));
    EXPECT_FALSE(Shown(std::string(ROOT) + "/OpenFile/BlankFace"));
    Screenshot("identikit_solved");
    ExpectVictory(quiet);
}

TEST_F(IdentikitPlaythroughTest, SkippingShowsTheSameSketchWithNoPartMoved) {
    Open(false);
    std::vector<stage::Vec3> start;
    for (stage::Object* part : parts) start.push_back(part->GetTransform().GetPosition());
    // Skipped with the file still closed: the sketch and the photo lie on the table instead.
    SkipWithCoins();
    ASSERT_TRUE(manager->IsCompleted());
    stage::FrameLoop::Advance(0.2, FRAME);
    EXPECT_FALSE(Shown(std::string(ROOT) + "/PoliceFile"));
    EXPECT_TRUE(Shown(std::string(ROOT) + "/Suspect Sketch"));
    EXPECT_TRUE(Shown(std::string(ROOT) + "/BurntPhoto"));
    EXPECT_EQ(manager->PairsInPlace(), 0);
    for (size_t i = 0; i < parts.size(); ++i) EXPECT_NEAR(parts[i]->GetTransform().GetPosition().x, start[i].x, 1e-4f) << i;
    ExpectVictory(quiet);
}

}  // namespace
}  // namespace hog
