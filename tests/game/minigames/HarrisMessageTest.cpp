#include <gtest/gtest.h>

#include <string>

#include "engine/assets/ContentLoader.h"
#include "engine/assets/ContentReport.h"
#include "engine/assets/Resources.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputQueue.h"
#include "engine/render/SpriteRenderer.h"
#include "game/episode/EpisodeFixture.h"
#include "game/minigames/morse/HarrisMessage.h"
#include "game/minigames/morse/Symbol.h"

namespace hog {
namespace {

// A short strip of three marks under an arrow at x = 0, with the key below; the strip runs from
// x = 10 to -142 (tenths of a unit) in 60 s, so the first mark's start reaches the arrow about
// 3.9 s after the strip sets off. No episode and no conversations: every message closes at once.
constexpr const char* MORSE = R"({
 "id": "root", "name": "Morse",
 "components": [{"type": "HarrisMessage", "_minigame": "#root", "_message": "#telegram", "_morseTextSprite": "#text",
   "_arrowHeadPoint": "#head", "_telegraph": "#key", "_symbols": ["#s0", "#s1", "#s2"], "_greenLight": "#green", "_redLight": "#red",
   "_wrongLights": ["#miss1", "#miss2", "#miss3"]}],
 "children": [
  {"id": "key", "name": "Key", "transform": {"position": [0, -3]},
   "components": [{"type": "SpriteRenderer", "sortingLayer": "miniGame", "sortingOrder": 5}, {"type": "BoxCollider2D", "size": [2, 1]},
                  {"type": "Telegraph"}]},
  {"id": "head", "name": "ArrowHead", "transform": {"position": [0, 1]}},
  {"id": "tape", "name": "Tape", "transform": {"position": [0, 1], "scale": 0.1}, "children": [
   {"id": "text", "name": "MorseText", "transform": {"position": [10, 0]}, "children": [
    {"id": "paper", "name": "Paper", "transform": {"scale": 10}, "children": [
     {"id": "s0", "name": "S0", "transform": {"position": [0, 0]}, "components": [{"type": "SpriteRenderer"}, {"type": "Symbol", "_startColider": "#c0"}],
      "children": [{"id": "c0", "name": "Start", "components": [{"type": "BoxCollider2D", "size": [0.4, 0.7]}]}]},
     {"id": "s1", "name": "S1", "transform": {"position": [1, 0]}, "components": [{"type": "SpriteRenderer"}, {"type": "Symbol", "_startColider": "#c1"}],
      "children": [{"id": "c1", "name": "Start", "components": [{"type": "BoxCollider2D", "size": [0.4, 0.7]}]}]},
     {"id": "s2", "name": "S2", "transform": {"position": [2, 0]}, "components": [{"type": "SpriteRenderer"}, {"type": "Symbol", "_startColider": "#c2"}],
      "children": [{"id": "c2", "name": "Start", "components": [{"type": "BoxCollider2D", "size": [0.4, 0.7]}]}]}]}]}]},
  {"id": "green", "name": "Green", "components": [{"type": "SpriteRenderer"}]},
  {"id": "red", "name": "Red", "components": [{"type": "SpriteRenderer"}]},
  {"id": "miss1", "name": "Miss1", "active": false}, {"id": "miss2", "name": "Miss2", "active": false},
  {"id": "miss3", "name": "Miss3", "active": false},
  {"id": "telegram", "name": "Telegram", "active": false}
 ]
})";

class HarrisMessageTest : public testing::EpisodeFixture {
protected:
    static constexpr float FRAME = 1.0f / 60;

    void SetUp() override {
        EpisodeFixture::SetUp();
        MakeCamera();
        stage::ContentReport report;
        const auto tree = stage::ContentLoader::LoadObjectTree("Morse.template.json", MORSE, report);
        ASSERT_TRUE(tree) << (report.HasErrors() ? report.Errors().front().ToString() : std::string());
        root = stage::Resources::Instantiate(*tree);
        for (auto* sprite : root->GetComponentsInChildren<stage::SpriteRenderer>(true)) sprite->SetSprite(picture);
        morse = root->GetComponent<HarrisMessage>();
        StepFrames(2, FRAME);
    }
    float StripX() const { return stage::World::FindByPath("Morse/Tape/MorseText", true)->GetTransform().GetLocalPosition().x; }
    static void PressKey() {
        const stage::Vec2 at{960, 540 - 3 * 108};
        stage::InputQueue::PushMouseDown(at);
        stage::FrameLoop::Step(FRAME);
        stage::InputQueue::PushMouseUp(at);
        stage::FrameLoop::Step(FRAME);
    }

    stage::LogCapture quiet;  // it runs without an episode
    stage::Object* root = nullptr;
    HarrisMessage* morse = nullptr;
};

TEST_F(HarrisMessageTest, WithoutItsConversationsTheStripStillStartsRewindsOnTheThirdMissAndRunsAgain) {
    ASSERT_TRUE(morse->IsStarted());
    // No start conversation: the strip sets off 2.4 s after the start all the same.
    stage::FrameLoop::Advance(2.3, FRAME);
    EXPECT_FLOAT_EQ(StripX(), 10.0f);
    stage::FrameLoop::Advance(0.2, FRAME);
    EXPECT_LT(StripX(), 10.0f);
    // Three stray presses: the message cannot show, so it is over at once and the strip is
    // rewound at once; it sets off again 1.4 s after the message.
    for (int i = 0; i < 3; ++i) PressKey();
    EXPECT_TRUE(morse->CanCallDialog()) << "the message has closed";
    EXPECT_TRUE(morse->IsRestarting());
    EXPECT_EQ(morse->GetWrongClickes(), 0);
    EXPECT_FLOAT_EQ(StripX(), 10.0f);
    stage::FrameLoop::Advance(1.3, FRAME);
    EXPECT_FLOAT_EQ(StripX(), 10.0f);
    stage::FrameLoop::Advance(0.2, FRAME);
    EXPECT_LT(StripX(), 10.0f) << "the strip runs again";
    EXPECT_FALSE(morse->IsRestarting());
    // And it can be won: each mark's start is pressed under the arrow.
    for (int i = 0; i < morse->GetSymbolCount(); ++i) {
        const stage::Collider2D* start = morse->GetSymbol(i)->GetStartCollider();
        ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return start->GetBounds().Center().x <= 0; }, int(20 / FRAME), FRAME)) << i;
        PressKey();
        EXPECT_TRUE(morse->GetSymbol(i)->IsSelected) << i;
    }
    EXPECT_EQ(morse->GetWrongClickes(), 0);
    EXPECT_TRUE(morse->IsWinAnimationRunning());
    // Without a backdrop or a figure the win animation still ends in the hand-over.
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return morse->IsCompleted(); }, int(12 / FRAME), FRAME));
    EXPECT_FALSE(root->IsActiveSelf());
}

}  // namespace
}  // namespace hog
