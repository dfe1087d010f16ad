#include <gtest/gtest.h>

#include <string>

#include "CaseMinigamePlaythrough.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/minigames/rag/Rag.h"

namespace hog {
namespace {

constexpr const char* ROOT = "Chapter_2/WipingRagMinigame";

// Case 2 episode 2: the muddy wallet on the kiosk counter opens the wallet under its dirt; the rag
// wipes the patches off one by one, and the last patch of the list hides the engraved initials.
class WipingRagPlaythroughTest : public testing::CaseMinigamePlaythrough {
protected:
    void Open() {
        ASSERT_TRUE(OpenCaseMinigame(2, 2, ROOT)) << Lines(quiet);
        rag = stage::World::FindObjectOfType<Rag>();
        ASSERT_TRUE(rag);
        ASSERT_TRUE(rag->IsStarted());
    }
    static stage::Object* Find(const std::string& path) {
        stage::Object* o = stage::World::FindByPath(std::string(ROOT) + "/" + path, true);
        EXPECT_TRUE(o) << path;
        return o;
    }
    static float Alpha(const std::string& path) {
        stage::Object* o = Find(path);
        return o ? o->GetComponent<stage::SpriteRenderer>()->GetColor().a : -1;
    }
    static stage::Vec3 Centre(const std::string& path) { return Find(path)->GetTransform().GetPosition(); }
    stage::Vec3 Head() const { return Find("Rag/Head")->GetTransform().GetPosition(); }

    // Presses on the rag's cloth, away from its head.
    void Press() {
        pointer = rag->GetObject()->GetTransform().GetPosition() + stage::Vec3{0, -0.6f, 0};
        stage::InputQueue::PushMouseDown(ScreenOf(pointer));
        stage::FrameLoop::Step(FRAME);
    }
    // Moves the held rag in small steps until its head is over the point.
    void MoveHeadTo(stage::Vec3 target, int steps = 6) {
        const stage::Vec3 delta = target - Head();
        const stage::Vec3 from = pointer;
        for (int i = 1; i <= steps; ++i) {
            pointer = from + delta * (float(i) / float(steps));
            stage::InputQueue::PushMouseMove(ScreenOf(pointer));
            stage::FrameLoop::Step(FRAME);
        }
    }
    // Keeps the finger down (the rag is dragged every frame it is held) for this many frames.
    static void Hold(int frames) {
        for (int i = 0; i < frames; ++i) stage::FrameLoop::Step(FRAME);
    }
    void Release() {
        stage::InputQueue::PushMouseUp(ScreenOf(pointer));
        stage::FrameLoop::Step(FRAME);
    }

    stage::LogCapture quiet;
    Rag* rag = nullptr;
    stage::Vec3 pointer;
};

TEST_F(WipingRagPlaythroughTest, APatchFadesOnlyWhileTheRagsHeadRestsOnItAndTheLastPatchEndsTheMinigame) {
    Open();
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FLOAT_EQ(Alpha("Dirt/Dirt_" + std::to_string(i)), 1.0f) << i;
        EXPECT_FALSE(Find("Dirt/Dirt_" + std::to_string(i))->GetComponent<stage::Collider2D>()->IsEnabled())
            << "a patch answers only while the rag is held";
    }
    EXPECT_FLOAT_EQ(Alpha("Rag/Head/HeadDirt_1"), 0.0f);
    Screenshot("wiping_rag_start");
    // The initials cannot be picked through the dirt: only wiping hands them over.
    TapWorld(Centre("Engraving"));
    stage::FrameLoop::Advance(0.5, FRAME);
    EXPECT_FALSE(rag->IsCompleted());
    EXPECT_FALSE(Find("Engraved Initials")->GetComponent<FindableObject>()->IsFounded());
    EXPECT_FALSE(GameController::Instance->GetGameStatus());

    // The first patch: a quarter, then half of the two seconds a fully dirty patch needs.
    Press();
    EXPECT_TRUE(Find("Dirt/Dirt_1")->GetComponent<stage::Collider2D>()->IsEnabled());
    MoveHeadTo(Centre("Dirt/Dirt_1"));
    ASSERT_EQ(rag->GetCurrentDirt(), Find("Dirt/Dirt_1")->GetComponent<stage::Collider2D>());
    struct Step {
        int frames;
        float alpha;
    };
    const Step fading[] = {{30, 0.75f}, {30, 0.5f}};
    for (const Step& s : fading) {
        Hold(s.frames);
        EXPECT_NEAR(Alpha("Dirt/Dirt_1"), s.alpha, 0.02f) << s.frames;
    }
    EXPECT_NEAR(Alpha("Rag/Head/HeadDirt_1"), 0.5f, 0.02f) << "the head takes what the patch loses";

    // Off the patch onto clean leather: the patch stays as it is, however long the rag is rubbed.
    MoveHeadTo(Centre("Wallet") + stage::Vec3{-0.6f, -1.6f, 0});
    Hold(60);
    EXPECT_NEAR(Alpha("Dirt/Dirt_1"), 0.5f, 0.02f);
    EXPECT_EQ(rag->GetCurrentDirt(), nullptr);

    // Lifting the finger keeps the half-wiped patch; back on it, one more second finishes it.
    MoveHeadTo(Centre("Dirt/Dirt_1"));
    Hold(12);
    Release();
    const float lifted = Alpha("Dirt/Dirt_1");
    EXPECT_NEAR(lifted, 0.4f, 0.03f);
    stage::FrameLoop::Advance(1.0, FRAME);
    EXPECT_FLOAT_EQ(Alpha("Dirt/Dirt_1"), lifted) << "nothing wipes once the rag is let go";
    EXPECT_FALSE(rag->IsDragging());
    Press();
    MoveHeadTo(Centre("Dirt/Dirt_1"));
    Hold(int(lifted * 2 / FRAME) + 4);
    EXPECT_FLOAT_EQ(Alpha("Dirt/Dirt_1"), 0.0f);
    EXPECT_FLOAT_EQ(Alpha("Rag/Head/HeadDirt_1"), 1.0f);
    Hold(30);
    EXPECT_FLOAT_EQ(Alpha("Rag/Head/HeadDirt_2"), 0.0f) << "a wiped patch gives nothing more";

    // The second patch darkens the second head picture, the first being fully dark.
    MoveHeadTo(Centre("Dirt/Dirt_2"));
    // (it starts to fade as the head crosses its edge, a few frames before the move ends)
    Hold(60);
    EXPECT_NEAR(Alpha("Dirt/Dirt_2"), 0.5f, 0.04f);
    EXPECT_NEAR(Alpha("Rag/Head/HeadDirt_2"), 1.0f - Alpha("Dirt/Dirt_2"), 0.01f);
    Screenshot("wiping_rag_midway");

    // The rag never leaves the wallet.
    MoveHeadTo(Head() + stage::Vec3{-30, 30, 0});
    const stage::Bounds wallet = Find("Wallet")->GetComponent<stage::SpriteRenderer>()->GetBounds();
    EXPECT_FLOAT_EQ(rag->GetObject()->GetTransform().GetPosition().x, wallet.Min().x);
    EXPECT_FLOAT_EQ(rag->GetObject()->GetTransform().GetPosition().y, wallet.Max().y);

    // The last patch of the list ends the minigame though the third is still dirty.
    MoveHeadTo(Centre("Dirt/Dirt_4"));
    Hold(60);
    EXPECT_FALSE(rag->IsCompleted());
    Hold(64);
    EXPECT_FLOAT_EQ(Alpha("Dirt/Dirt_4"), 0.0f);
    EXPECT_FLOAT_EQ(Alpha("Dirt/Dirt_3"), 1.0f);
    EXPECT_FALSE(rag->CanTouch()) << "the rag slides away on its own";
    Hold(30);
    Screenshot("wiping_rag_sliding");
    Release();
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return rag->IsCompleted(); }, int(2 / FRAME), FRAME)) << Lines(quiet);
    EXPECT_EQ(rag->GetObject()->GetTransform().GetLocalPosition(), Rag::SLIDE_TO);
    Screenshot("wiping_rag_solved");
    ExpectVictory(quiet);
}

// Skipping hands over the initials from wherever the player is: untouched, with a patch half
// wiped, or while the rag slides away after the last patch.
class WipingRagSkipTest : public WipingRagPlaythroughTest, public ::testing::WithParamInterface<int> {};

TEST_P(WipingRagSkipTest, SkippingCompletesTheMinigameAndTheEpisode) {
    Open();
    const int state = GetParam();
    // The skip is offered once its button has filled.
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown("DialogsCanvas/SkipMinigameDialog/ActiveSkipButton"); },
                                           int(22 / FRAME), FRAME));
    if (state >= 1) {
        Press();
        MoveHeadTo(Centre(state == 1 ? "Dirt/Dirt_2" : "Dirt/Dirt_4"));
        Hold(state == 1 ? 40 : 122);
        Release();
    }
    if (state == 1) {
        EXPECT_NEAR(Alpha("Dirt/Dirt_2"), 0.63f, 0.05f);
    }
    if (state == 2) {
        ASSERT_FALSE(rag->CanTouch()) << "the rag is on its way out";
        ASSERT_FALSE(rag->IsCompleted());
    }
    SkipWithCoins();
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return rag->IsCompleted(); }, int(2 / FRAME), FRAME)) << Lines(quiet);
    EXPECT_FALSE(rag->IsDragging());
    EXPECT_FALSE(Shown(ROOT));
    stage::Object* initials = stage::World::FindByPath("Chapter_2/Engraved Initials", true);
    ASSERT_TRUE(initials) << "the initials stay in the scene";
    EXPECT_TRUE(initials->GetComponent<FindableObject>()->IsFounded());
    ExpectVictory(quiet);
}

// The rubbing sound plays while the rag is dragged and only with the effects on; the wiping is
// the same either way.
class WipingRagSoundTest : public WipingRagPlaythroughTest, public ::testing::WithParamInterface<int> {};

TEST_P(WipingRagSoundTest, TheRubbingIsHeardOnlyWithTheEffectsOnAndTheWipingIsTheSame) {
    GamePreferences::Set(PrefKeys::SOUND_STATE, GetParam());
    Open();
    const stage::AudioSource* rub = Find("RubSound")->GetComponent<stage::AudioSource>();
    Press();
    MoveHeadTo(Centre("Dirt/Dirt_1"));
    Hold(60);
    EXPECT_NEAR(Alpha("Dirt/Dirt_1"), 0.5f, 0.02f);
    EXPECT_EQ(rub->IsPlaying(), GetParam() == 1);
    Release();
    EXPECT_FALSE(rub->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(EffectsOffAndOn, WipingRagSoundTest, ::testing::Values(0, 1));

INSTANTIATE_TEST_SUITE_P(FromAnyState, WipingRagSkipTest, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace hog
