/*
 * Checks that a conversation panel ignores presses while the pause dialog is open and takes them
 * again once it closes. The test builds a two-line conversation by hand, lets the panel slide in,
 * and compares the typing state and line index after presses in both situations.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../enddialogs/EndDialogsFixture.h"
#include "engine/input/InputQueue.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldText.h"
#include "game/story/Conversation.h"
#include "game/story/DialogSystemController.h"
#include "game/story/GraphicConversation.h"
#include "game/story/NumberTextUiPanelAdjuster.h"

namespace hog {
namespace {

class PausedPressTest : public testing::EndDialogsFixture {};

// The pause dialog over a conversation: presses on the panel wait until the game goes on.
TEST_F(PausedPressTest, APressWhileThePauseDialogIsOpenDoesNothing) {
    PlayEpisode(1, 0);
    auto* system = stage::Object::Create("DialogSystemController")->AddComponent<DialogSystemController>();
    stage::Object* panelObject = stage::Resources::Instantiate("Story/ConversationPanel");
    ASSERT_TRUE(panelObject);
    auto* panel = panelObject->GetComponent<GraphicConversation>();
    StepFrames(2, FRAME);
    auto c = std::make_shared<Conversation>();
    c->SetConversationId("paused");
    c->SetAppearingMoment(AppearingMoment::MAIN_MENU);
    c->SetCharacters({"nora"}, {ConversationSide::LEFT}, {stage::Resources::Load<stage::Sprite>("portrait_nora")});
    // One entry per line, so the same speaker twice gives two lines with indices 0 and 1.
    c->SetOrder({"nora", "nora"});
    c->SetTexts({"A line that is long enough to be typing for a good while yet.", "Next."});
    system->SetGraphicConversation(panel, c, c);
    while (panel->GetAdjuster()->IsSliding()) stage::FrameLoop::Step(FRAME);
    // Down and up each get their own frame, so that the input is seen as a press followed by a
    // release.
    const auto press = [&] {
        const stage::Vec2 at = stage::Camera::Main()->WorldToScreen(panel->GetTransform().GetPosition()).XY();
        stage::InputQueue::PushMouseDown(at);
        stage::FrameLoop::Step(FRAME);
        stage::InputQueue::PushMouseUp(at);
        stage::FrameLoop::Step(FRAME);
    };
    dialogs->ShowPauseStateDialog(true);
    StepFrames(2, FRAME);
    ASSERT_TRUE(dialogs->IsGamePaused());
    press();
    EXPECT_TRUE(panel->IsAnimationPlaying()) << "the press did not complete the line";
    EXPECT_EQ(system->GetCurrIndex(), 0);
    dialogs->ShowPauseStateDialog(false);
    StepFrames(30, FRAME);
    press();
    EXPECT_FALSE(panel->IsAnimationPlaying());
    // The first accepted press completed the typing line; this one moves on to the next.
    press();
    EXPECT_EQ(system->GetCurrIndex(), 1);
    // The flag is static and would carry over into the next test.
    DialogSystemController::isConversationShows = false;
}

}  // namespace
}  // namespace hog
