#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PackageMinigamePlaythrough.h"
#include "engine/anim/Animator.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/minigames/handcuffs/Bolt.h"
#include "game/minigames/handcuffs/BoltsCounter.h"

namespace hog {
namespace {

constexpr const char* ROOT = "Chapter_3/HandcuffsMinigame";

// Part two, chapter 3, episode 1: Richardson's handcuffs are bolted into the iron bracket on the
// quay's bench. The wrench turns the bolts out, the rusty ones (3, 4, 7, 8) only after the oil
// can has been over their clamps.
class HandcuffsPlaythroughTest : public testing::PackageMinigamePlaythrough {
protected:
    void Open() {
        GamePreferences::Store().SetInt(PrefKeys::Choice("choice_Jacob_catch"), 2);
        ASSERT_TRUE(OpenPackageMinigame("Packages/Part2Package", "PART_2", "part_2_chapter_3", 3, 1, ROOT)) << Lines(quiet);
        counter = stage::World::FindObjectOfType<BoltsCounter>();
        wrench = Find("Wrench");
        oil = Find("OilCan");
        ASSERT_TRUE(counter && wrench && oil);
    }
    static stage::Object* Find(const std::string& path) { return stage::World::FindByPath(std::string(ROOT) + "/" + path, true); }
    static Bolt* BoltNo(int n) {
        stage::Object* o = Find("Bolts/Bolt_" + std::to_string(n));
        return o ? o->GetComponent<Bolt>() : nullptr;
    }
    // The wrench's jaw (or the can's spout) led onto a world point as a finger drags it.
    void Lead(stage::Object* tool, const char* tip, stage::Vec3 to) {
        const stage::Vec3 from = tool->GetTransform().GetPosition();
        const stage::Vec3 point = tool->FindChild(tip)->GetTransform().GetPosition();
        DragWorld(from, {to.x - point.x, to.y - point.y, 0});
    }
    void Wrench(int bolt, float wait = 1.2f) {
        Lead(wrench, "Jaw", BoltNo(bolt)->GetTransform().GetPosition());
        stage::FrameLoop::Advance(wait, FRAME);
    }
    void Oil(int clamp) {
        Lead(oil, "Spout", Find("Clamps/Clamp_" + std::to_string(clamp))->GetTransform().GetPosition());
        stage::FrameLoop::Advance(1.2, FRAME);
    }
    static bool Fallen(int bolt) { return !Find("Bolts/Bolt_" + std::to_string(bolt))->IsActiveSelf(); }
    static bool ClampPlayed(int clamp) {
        stage::Object* o = Find("Clamps/Clamp_" + std::to_string(clamp));
        return !o->IsActiveSelf() || o->GetComponent<stage::Animator>()->GetCurrentStateName() == "clamp_" + std::to_string(clamp);
    }

    stage::LogCapture quiet;
    BoltsCounter* counter = nullptr;
    stage::Object* wrench = nullptr;
    stage::Object* oil = nullptr;
};

TEST_F(HandcuffsPlaythroughTest, OilingTheRustyClampsLetsTheWrenchTakeEveryClampOffAndFreesTheHandcuffs) {
    Open();
    Screenshot("handcuffs_start");
    // A rusty bolt tried first only shakes; it is within the wrench's reach again afterwards.
    Lead(wrench, "Jaw", BoltNo(3)->GetTransform().GetPosition());
    stage::FrameLoop::Advance(0.1, FRAME);
    EXPECT_FALSE(BoltNo(3)->IsColliderEnabled()) << "out of reach while it shakes";
    EXPECT_TRUE(counter->IsBusy());
    EXPECT_NE(BoltNo(3)->GetTransform().GetLocalRotation(), 0.0f) << "it tilts";
    stage::FrameLoop::Advance(0.5, FRAME);
    EXPECT_FALSE(Fallen(3));
    EXPECT_FLOAT_EQ(BoltNo(3)->GetTransform().GetLocalRotation(), 0.0f) << "and comes back upright";
    EXPECT_TRUE(BoltNo(3)->IsColliderEnabled()) << "the wrench can try it again";
    EXPECT_FALSE(counter->IsBusy());
    // Oil on a clamp with no rust does nothing; on clamp 2 it frees bolts 3 and 4.
    Oil(1);
    EXPECT_FALSE(counter->IsOiled(1));
    Oil(2);
    EXPECT_TRUE(counter->IsOiled(1));
    EXPECT_TRUE(counter->GetRules().CanTurn(3));
    EXPECT_FALSE(counter->GetRules().CanTurn(7));
    Wrench(3);
    EXPECT_TRUE(Fallen(3)) << "the same bolt, oiled, turns out";
    EXPECT_FALSE(ClampPlayed(2));
    Wrench(4);
    EXPECT_TRUE(ClampPlayed(2)) << "bolts 3 and 4 out: clamp_2";
    Wrench(1);
    Wrench(2);
    EXPECT_TRUE(ClampPlayed(1));
    Screenshot("handcuffs_midway");
    Wrench(5);
    Wrench(6);
    EXPECT_TRUE(ClampPlayed(3));
    Wrench(7, 0.6f);
    EXPECT_FALSE(Fallen(7)) << "clamp 4 is not oiled yet";
    Oil(4);
    Wrench(7);
    EXPECT_FALSE(counter->IsCompleted());
    Lead(wrench, "Jaw", BoltNo(8)->GetTransform().GetPosition());
    // The last pair out: the clamp opens, then the handcuffs come away.
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return ClampPlayed(4); }, int(2 / FRAME), FRAME));
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return Find("CuffsInClamps")->GetComponent<stage::Animator>()->GetCurrentStateName() == "handcuffs_free"; },
                                           int(2 / FRAME), FRAME));
    EXPECT_FALSE(counter->IsCompleted()) << "not before the handcuffs' animation ends";
    stage::FrameLoop::Advance(0.4, FRAME);
    Screenshot("handcuffs_freed");
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return counter->IsCompleted(); }, int(2 / FRAME), FRAME)) << Lines(quiet);
    stage::FrameLoop::Advance(0.2, FRAME);
    EXPECT_FALSE(Shown(ROOT));
    ExpectVictory(quiet);
}

TEST_F(HandcuffsPlaythroughTest, AWrenchDraggedWhileABoltTurnsIsIgnoredAndTheSkipHandsOverTheHandcuffs) {
    Open();
    Lead(wrench, "Jaw", BoltNo(1)->GetTransform().GetPosition());
    ASSERT_TRUE(counter->IsBusy());
    // Dropped on bolt 2 while bolt 1 is still turning: the wrench does not even move.
    const stage::Vec3 rest = wrench->GetTransform().GetPosition();
    Lead(wrench, "Jaw", BoltNo(2)->GetTransform().GetPosition());
    EXPECT_NEAR(wrench->GetTransform().GetPosition().x, rest.x, 1e-4f);
    stage::FrameLoop::Advance(1.2, FRAME);
    EXPECT_TRUE(Fallen(1));
    EXPECT_FALSE(Fallen(2));
    SkipWithCoins();
    ASSERT_TRUE(counter->IsCompleted());
    EXPECT_FALSE(Fallen(2)) << "the skip turns no more bolts";
    stage::FrameLoop::Advance(0.2, FRAME);
    EXPECT_FALSE(Shown(ROOT));
    ExpectVictory(quiet);
}

}  // namespace
}  // namespace hog
