#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PackageMinigamePlaythrough.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/minigames/boiler/FirePoker.h"
#include "game/minigames/boiler/MetalBadge.h"
#include "game/sound/BoilerAudio.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"

namespace hog {
namespace {

constexpr const char* ROOT = "Chapter_1/BoilerRocksMinigame";

// The seasonal chapter's episode 3: the chestnut seller's iron stove on the kiosk counter opens on
// its glowing firebox, where a brass badge lies under the coals; the poker pushes them aside.
class BoilerRocksPlaythroughTest : public testing::PackageMinigamePlaythrough {
protected:
    void Open() {
        ASSERT_TRUE(OpenPackageMinigame("Packages/ChristmasPackage", "CHRISTMAS", "christmas_chapter_1", 1, 3, ROOT)) << Lines(quiet);
        badge = stage::World::FindObjectOfType<MetalBadge>();
        poker = stage::World::FindByPath(std::string(ROOT) + "/FirePoker", true);
        head = stage::World::FindByPath(std::string(ROOT) + "/FirePoker/Head", true);
        audio = stage::World::FindObjectOfType<BoilerAudio>();
        ASSERT_TRUE(badge && poker && head && audio);
        root = stage::World::FindByPath(ROOT, true);
        for (int i = 1; i <= 6; ++i) rocks.push_back(stage::World::FindByPath(std::string(ROOT) + "/Rocks/Rock_" + std::to_string(i), true));
        for (stage::Object* r : rocks) ASSERT_TRUE(r);
    }
    // Places in the minigame's own units (the chapter scales it to the screen).
    stage::Vec3 Local(stage::Vec3 world) const { return root->GetTransform().InverseTransformPoint(world); }
    stage::Vec3 World(stage::Vec3 local) const { return root->GetTransform().TransformPoint(local); }
    stage::Vec3 Head() const { return Local(head->GetTransform().GetPosition()); }
    // The pointer holds the poker's rod this far from its head.
    stage::Vec3 Grip() const { return Head() + stage::Vec3{4.4f, 0, 0}; }

    // One press on the rod, the head led through the points in small steps, one release; after
    // every frame `each` looks at the boiler.
    void LeadHead(const std::vector<stage::Vec3>& points, const std::function<void()>& each = {}) {
        stage::Vec3 pointer = Grip();
        stage::InputQueue::PushMouseDown(ScreenOf(World(pointer)));
        stage::FrameLoop::Step(FRAME);
        const stage::Vec3 offset = pointer - Head();
        for (const stage::Vec3& target : points) {
            const stage::Vec3 to = target + offset;
            const stage::Vec3 d = to - pointer;
            const int steps = std::max(1, int(std::ceil(std::sqrt(d.x * d.x + d.y * d.y) / 0.08f)));
            const stage::Vec3 from = pointer;
            for (int i = 1; i <= steps; ++i) {
                pointer = from + d * (float(i) / float(steps));
                stage::InputQueue::PushMouseMove(ScreenOf(World(pointer)));
                stage::FrameLoop::Step(FRAME);
                if (each) each();
            }
        }
        stage::InputQueue::PushMouseUp(ScreenOf(World(pointer)));
        stage::FrameLoop::Step(FRAME);
    }
    // A sweep to the left along one row of coals: over the pile, down the right side, across.
    void SweepLeft(float y, const std::function<void()>& each = {}) {
        LeadHead({{Head().x, 1.6f, 0}, {3.8f, 1.6f, 0}, {3.8f, y, 0}, {-2.5f, y, 0}, {-2.5f, 1.6f, 0}}, each);
    }
    stage::Vec3 Pos(int rock) const { return Local(rocks[size_t(rock)]->GetTransform().GetPosition()); }

    stage::LogCapture quiet;
    MetalBadge* badge = nullptr;
    stage::Object* poker = nullptr;
    stage::Object* root = nullptr;
    stage::Object* head = nullptr;
    BoilerAudio* audio = nullptr;
    std::vector<stage::Object*> rocks;
};

TEST_F(BoilerRocksPlaythroughTest, SweepingTheCoalsOffTheBadgeWinsItOnTheFrameTheLastOneLeaves) {
    Open();
    // The content covers the badge: nothing is won before the poker moves.
    ASSERT_GT(badge->CoveringRocks(), 0);
    EXPECT_FALSE(badge->IsCompleted());
    Screenshot("boiler_rocks_start");
    SweepLeft(-1.2f);
    EXPECT_FALSE(badge->IsCompleted()) << "the lowest row still lies on it";
    EXPECT_LT(Pos(0).x, -2.5f);
    EXPECT_LT(Pos(1).x, -2.5f);
    for (int i = 0; i < 6; ++i) {
        EXPECT_GE(Pos(i).x, -4.0f - 1e-3f) << "rock " << i << " stays inside the border";
        EXPECT_LE(Pos(i).y, 1.1f + 1e-3f) << "rock " << i << " stays in the lower half";
    }
    Screenshot("boiler_rocks_midway");
    bool wonLate = false;
    SweepLeft(-1.85f, [&] {
        if (badge->CoveringRocks() == 0 && !badge->IsCompleted()) wonLate = true;
    });
    EXPECT_FALSE(wonLate) << "the badge was uncovered for a frame without being won";
    ASSERT_TRUE(badge->IsCompleted()) << Lines(quiet);
    stage::FrameLoop::Advance(0.2, FRAME);
    EXPECT_FALSE(Shown(ROOT));
    stage::Object* prize = stage::World::FindByPath("Chapter_1/Brass Badge", true);
    ASSERT_TRUE(prize) << "the badge is kept in the scene";
    Screenshot("boiler_rocks_solved");
    ExpectVictory(quiet);
}

TEST_F(BoilerRocksPlaythroughTest, ARockPushedOnAndOnClinksOnceAndTheNextRockPlaysTheNextClip) {
    Open();
    EXPECT_EQ(audio->GetRockClipIndex(), 0);
    // Into the right side of rock 2 (the one furthest right on the badge's row) and on to the left,
    // high enough to pass over rock 4 below it (a head's lower edge in a rock pushes it down).
    const stage::Vec3 r1 = Pos(1);
    const float row = r1.y + 0.2f;
    LeadHead({{Head().x, 1.6f, 0}, {3.8f, 1.6f, 0}, {3.8f, row, 0}, {r1.x - 0.2f, row, 0}});
    EXPECT_LT(Pos(1).x, r1.x - 0.3f) << "pushed along";
    EXPECT_EQ(audio->GetRockClipIndex(), 1) << "one clink for one rock pushed on and on";
    // Pulled back to the right: the rock stays where it was left.
    const stage::Vec3 left = Pos(1);
    LeadHead({{Head().x + 1.5f, Head().y, 0}});
    EXPECT_NEAR(Pos(1).x, left.x, 1e-4f);
    EXPECT_EQ(audio->GetRockClipIndex(), 1);
    // The next rock pushed plays the next clip.
    const stage::Vec3 r5 = Pos(5);
    LeadHead({{Head().x, 1.6f, 0}, {r5.x + 0.9f, 1.6f, 0}, {r5.x + 0.9f, r5.y, 0}, {r5.x - 0.2f, r5.y, 0}});
    EXPECT_EQ(audio->GetRockClipIndex(), 2);
    EXPECT_FALSE(badge->IsCompleted());
}

TEST_F(BoilerRocksPlaythroughTest, SkippingHandsOverTheSameBadgeWithNoCoalMoved) {
    Open();
    std::vector<stage::Vec3> start;
    for (int i = 0; i < 6; ++i) start.push_back(Pos(i));
    ASSERT_GT(badge->CoveringRocks(), 0);
    SkipWithCoins();
    // Still under the coals, and won all the same.
    ASSERT_TRUE(badge->IsCompleted());
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(Pos(i).x, start[size_t(i)].x, 1e-4f) << i;
    stage::FrameLoop::Advance(0.2, FRAME);
    EXPECT_FALSE(Shown(ROOT));
    ExpectVictory(quiet);
}

TEST_F(BoilerRocksPlaythroughTest, WithTheSoundOffThePokerPushesTheSameButSilently) {
    GamePreferences::Set(PrefKeys::SOUND_STATE, 0);
    Open();
    SweepLeft(-1.2f);
    EXPECT_LT(Pos(0).x, -2.5f);
    EXPECT_EQ(audio->GetRockClipIndex(), 0) << "no clip was played";
    SweepLeft(-1.85f);
    EXPECT_TRUE(badge->IsCompleted());
    GamePreferences::Set(PrefKeys::SOUND_STATE, 1);
}

}  // namespace
}  // namespace hog
