/*
 * Boots the game to its packages screen in Russian, shows a menu conversation on the panel that
 * belongs to that scene, and checks the speaker's name, the backdrop, a readable screenshot and
 * the completion callback.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/WorldText.h"
#include "game/flow/IMenuConversations.h"
#include "game/story/DialogSystemController.h"
#include "game/story/GraphicConversation.h"
#include "game/support/BootedGame.h"

namespace hog {
namespace {

class MenuConversationScreenTest : public testing::BootedGame {};

// The packages screen's conversation on the scene's own panel, over the menu, with its buttons
// held until it ends.
TEST_F(MenuConversationScreenTest, TheMenuConversationShowsOverThePackagesScreen) {
    stage::LogCapture quiet;
    ASSERT_TRUE(BootToPackages("ru_RU.UTF-8"));
    // The panel starts out inactive, as the check below confirms, so the lookup is told to include
    // inactive objects.
    stage::Object* panel = stage::World::FindByPath("ConversationPanel", true);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->IsActiveInHierarchy());
    IMenuConversations* menu = stage::World::FindObjectOfType<IMenuConversations>();
    ASSERT_TRUE(menu);
    int completed = 0;
    ASSERT_TRUE(menu->ShowMenuConversation("languages/en/Part1/MenuConversations/Chapter_1_episode_5",
                                           "languages/ru/Part1/MenuConversations/Chapter_1_episode_5", panel,
                                           [&] { ++completed; }));
    // Three seconds in steps of one frame, time for the panel to come in before its label is read.
    stage::FrameLoop::Advance(3, FRAME);
    const auto* graphic = panel->GetComponent<GraphicConversation>();
    EXPECT_EQ(graphic->GetLeftNameLabel()->GetText(), "Нора");
    // The menu behind is dimmed by the panel's backdrop.
    const stage::Object* backdrop = stage::World::FindByPath("ConversationPanel/Backdrop", true);
    ASSERT_TRUE(backdrop);
    EXPECT_TRUE(backdrop->IsActiveInHierarchy());
    const std::string shot = Shot("story_ru_packages_screen");
    // The request is followed by a frame, and the file is read after that frame.
    stage::Backend::RequestScreenshot(shot);
    stage::FrameLoop::Step(FRAME);
    stage::Image picture;
    EXPECT_TRUE(stage::Image::LoadPng(shot, picture));
    PressThroughConversation();
    // Exactly one call, made once the last line has been passed.
    EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace hog
