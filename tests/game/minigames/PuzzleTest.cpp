#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/ContentLoader.h"
#include "engine/assets/ContentReport.h"
#include "engine/assets/Resources.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/episode/EpisodeFixture.h"
#include "game/minigames/puzzle/PuzzleManager.h"
#include "game/minigames/puzzle/PuzzlePart.h"

namespace hog {
namespace {

// Three torn pieces in a row, A | B | C, each one unit wide: B sits one unit right of A and C
// one unit right of B. Each joint's marker lies on the shared edge, and the neighbour carries the
// marker it is compared with at the same point of the sheet.
constexpr const char* PUZZLE = R"({
 "name": "Puzzle",
 "components": [{"type": "PuzzleManager", "parts": ["#a", "#b", "#c"], "Flyer": "#flyer", "FlyerEffect": "#glow",
                 "ParentForFlyer": "#holder", "Background": "#table"}],
 "children": [
  {"id": "table", "name": "Table", "transform": {"position": [0, 0, 1]},
   "components": [{"type": "SpriteRenderer", "sortingLayer": "miniGame"}, {"type": "BoxCollider2D", "size": [30, 12]}]},
  {"id": "a", "name": "A", "transform": {"position": [-4, 0]},
   "components": [{"type": "SpriteRenderer", "sortingLayer": "miniGame", "sortingOrder": 10},
                  {"type": "BoxCollider2D", "size": [1, 2]},
                  {"type": "PuzzlePart", "availablePoints": ["#aJoint"], "compareWithPoints": ["#aCompare"],
                   "fromCenterOfOtherPart": ["#b"], "offsetX": [-1], "offsetY": [0]}],
   "children": [{"id": "aJoint", "name": "Joint_0", "transform": {"position": [0.5, 0]}},
                {"id": "bCompareA", "name": "Compare_b_0", "transform": {"position": [0.5, 0]}}]},
  {"id": "b", "name": "B", "transform": {"position": [0, 3]},
   "components": [{"type": "SpriteRenderer", "sortingLayer": "miniGame", "sortingOrder": 11},
                  {"type": "BoxCollider2D", "size": [1, 2]},
                  {"type": "PuzzlePart", "availablePoints": ["#bJointA", "#bJointC"], "compareWithPoints": ["#bCompareA", "#bCompareC"],
                   "fromCenterOfOtherPart": ["#a", "#c"], "offsetX": [1, -1], "offsetY": [0, 0]}],
   "children": [{"id": "bJointA", "name": "Joint_0", "transform": {"position": [-0.5, 0]}},
                {"id": "bJointC", "name": "Joint_1", "transform": {"position": [0.5, 0]}},
                {"id": "aCompare", "name": "Compare_a_0", "transform": {"position": [-0.5, 0]}},
                {"id": "cCompare", "name": "Compare_c_0", "transform": {"position": [0.5, 0]}}]},
  {"id": "c", "name": "C", "transform": {"position": [4, -2]},
   "components": [{"type": "SpriteRenderer", "sortingLayer": "miniGame", "sortingOrder": 12},
                  {"type": "BoxCollider2D", "size": [1, 2]},
                  {"type": "PuzzlePart", "availablePoints": ["#cJoint"], "compareWithPoints": ["#cCompare"],
                   "fromCenterOfOtherPart": ["#b"], "offsetX": [1], "offsetY": [0]}],
   "children": [{"id": "cJoint", "name": "Joint_0", "transform": {"position": [-0.5, 0]}},
                {"id": "bCompareC", "name": "Compare_b_1", "transform": {"position": [-0.5, 0]}}]},
  {"id": "holder", "name": "Holder"},
  {"id": "glow", "name": "Glow", "active": false, "components": [{"type": "SpriteRenderer", "sortingLayer": "miniGame"}]},
  {"id": "flyer", "name": "Flyer", "active": false, "components": [{"type": "SpriteRenderer", "sortingLayer": "miniGame"}]}
 ]
})";

// The puzzle alone in a scene (no episode), the camera showing world (0, 0) at the screen's
// middle at 108 pixels a unit; presses, drags and releases go through the input queue.
class PuzzleTest : public testing::EpisodeFixture {
protected:
    static constexpr float FRAME = 0.05f;

    void SetUp() override {
        EpisodeFixture::SetUp();
        MakeCamera();
        Build();
    }
    void Build() {
        stage::ContentReport report;
        const auto tree = stage::ContentLoader::LoadObjectTree("Puzzle.template.json", PUZZLE, report);
        ASSERT_TRUE(tree) << (report.HasErrors() ? report.Errors().front().ToString() : std::string());
        root = stage::Resources::Instantiate(*tree);
        for (auto* sprite : root->GetComponentsInChildren<stage::SpriteRenderer>(true)) sprite->SetSprite(picture);
        puzzle = root->GetComponent<PuzzleManager>();
        a = stage::World::FindByPath("Puzzle/A", true);
        b = stage::World::FindByPath("Puzzle/B", true);
        c = stage::World::FindByPath("Puzzle/C", true);
        StepFrames(2, FRAME);
        ASSERT_TRUE(puzzle->IsStarted());
    }

    static stage::Vec2 Pixel(stage::Vec3 world) { return {960 + world.x * 108, 540 + world.y * 108}; }
    // Press on the piece's middle, move it by delta in steps, release.
    static void Drag(stage::Object* piece, stage::Vec3 delta) {
        const stage::Vec3 from = piece->GetTransform().GetPosition();
        stage::InputQueue::PushMouseDown(Pixel(from));
        stage::FrameLoop::Step(FRAME);
        for (int i = 1; i <= 5; ++i) {
            stage::InputQueue::PushMouseMove(Pixel(from + delta * (float(i) / 5)));
            stage::FrameLoop::Step(FRAME);
        }
        stage::InputQueue::PushMouseUp(Pixel(from + delta));
        stage::FrameLoop::Step(FRAME);
    }
    static stage::Vec3 At(const stage::Object* o) { return o->GetTransform().GetPosition(); }

    stage::LogCapture quiet;  // the puzzle says it runs without an episode
    stage::Object* root = nullptr;
    PuzzleManager* puzzle = nullptr;
    stage::Object* a = nullptr;
    stage::Object* b = nullptr;
    stage::Object* c = nullptr;
};

TEST_F(PuzzleTest, PiecesMeetOnlyWithinTheMarkerDistance) {
    struct Case { float dx, dy; bool joins; };
    const Case cases[] = {{0.39f, 0.59f, true}, {-0.39f, -0.59f, true}, {0.41f, 0, false}, {0, 0.61f, false}};
    for (const Case& k : cases) {
        if (!root) Build();
        // B's joint with A lands (dx, dy) away from the marker A carries for it.
        const stage::Vec3 target = At(a) + stage::Vec3{1 + k.dx, k.dy, 0};
        Drag(b, target - At(b));
        EXPECT_EQ(puzzle->GroupCount(), k.joins ? 2u : 3u) << k.dx << ", " << k.dy;
        if (k.joins) {
            // The joined piece jumps to its offset around the held one.
            EXPECT_NEAR(At(b).x - At(a).x, 1, 1e-4f);
            EXPECT_NEAR(At(b).y - At(a).y, 0, 1e-4f);
        }
        stage::World::Destroy(root);
        root = nullptr;
        StepFrames(1, FRAME);
    }
}

TEST_F(PuzzleTest, AJoinedGroupIsDraggedAsOneAndTheLastJoinCompletesThePuzzle) {
    const stage::Vec3 startOfA = At(a);
    Drag(b, At(a) + stage::Vec3{1.2f, 0.3f, 0} - At(b));
    ASSERT_EQ(puzzle->GroupCount(), 2u);
    // Pressing A carries B along at its offset.
    const stage::Vec3 bBefore = At(b);
    Drag(a, {1.5f, -1, 0});
    EXPECT_NEAR(At(b).x, bBefore.x + 1.5f, 1e-4f);
    EXPECT_NEAR(At(b).y, bBefore.y - 1, 1e-4f);
    EXPECT_FALSE(puzzle->IsCompleted());

    // C meets B: one group is left and the puzzle is solved at once; the sheet lies where A began.
    Drag(c, At(b) + stage::Vec3{1.1f, -0.2f, 0} - At(c));
    ASSERT_TRUE(puzzle->IsCompleted());
    EXPECT_NEAR(At(a).x, startOfA.x, 1e-4f);
    EXPECT_NEAR(At(a).y, startOfA.y, 1e-4f);
    EXPECT_NEAR(At(b).x, startOfA.x + 1, 1e-4f);
    EXPECT_NEAR(At(c).x, startOfA.x + 2, 1e-4f);
    stage::Object* flyer = stage::World::FindByPath("Puzzle/Holder/Flyer", true);
    ASSERT_TRUE(flyer) << "the flyer moves under its new parent";
    EXPECT_TRUE(flyer->IsActiveInHierarchy());
    // The pieces take no more input.
    Drag(c, {2, 2, 0});
    EXPECT_NEAR(At(c).x, startOfA.x + 2, 1e-4f);
    // The flyer fades in over them (alpha +1.1 a second); then they go.
    stage::FrameLoop::Step(FRAME);
    EXPECT_TRUE(a->IsActiveInHierarchy());
    for (int i = 0; i < 22; ++i) stage::FrameLoop::Step(FRAME);
    EXPECT_FALSE(a->IsActiveInHierarchy());
    EXPECT_FALSE(c->IsActiveInHierarchy());
}

TEST_F(PuzzleTest, ASkipHidesThePiecesAndCompletesOnceWhateverTheState) {
    Drag(b, At(a) + stage::Vec3{1, 0, 0} - At(b));
    ASSERT_EQ(puzzle->GroupCount(), 2u);
    puzzle->SkipMinigame();
    EXPECT_TRUE(puzzle->IsCompleted());
    EXPECT_FALSE(a->IsActiveInHierarchy());
    EXPECT_FALSE(b->IsActiveInHierarchy());
    stage::Object* flyer = stage::World::FindByPath("Puzzle/Holder/Flyer", true);
    ASSERT_TRUE(flyer);
    EXPECT_TRUE(flyer->IsActiveInHierarchy());
    // A second completion (a late skip, or a join) changes nothing.
    puzzle->SkipMinigame();
    puzzle->SetConnected(a, c);
    EXPECT_EQ(puzzle->GroupCount(), 2u);
    // The flyer grows in and shrinks away; with no episode there is nothing to collect it.
    for (int i = 0; i < 60; ++i) stage::FrameLoop::Step(FRAME);
    EXPECT_NEAR(flyer->GetTransform().GetLocalScale().x, PuzzleManager::SHRUNK_SCALE, 1e-4f);
    EXPECT_FALSE(stage::World::FindByPath("Puzzle/Table", true)->IsActiveInHierarchy());
}

}  // namespace
}  // namespace hog
