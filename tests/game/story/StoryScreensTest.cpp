/*
 * Walks through three of the game's own conversations in each of three languages on a headless
 * backend, and checks that every screenshot loads as a PNG. Build makes a new room, panel and
 * conversation system, Show starts a conversation by path, GoToLine presses forward to a given
 * line, and Shot captures the picture. Build has to come before Show, since it replaces the
 * objects that system and panel point to.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/backend/Backend.h"
#include "engine/backend/Screen.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/input/PointerDispatch.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/flow/ProgressManager.h"
#include "game/story/DialogSystemController.h"
#include "game/story/GraphicConversation.h"
#include "game/story/NumberTextUiPanelAdjuster.h"
#include "game/support/GameFixture.h"

namespace hog {
namespace {

// Headless pictures of the game's conversations over the detective office, in English, Russian
// and Japanese: a two-person line, a three-person line after the left pair swapped, and the
// story choice.
class StoryScreensTest : public testing::GameFixture {
protected:
    static constexpr float FRAME = 1.0f / 60;

    // The sprite library is reset before the roots are set and the backend started, so no sprite
    // from an earlier test is reused with the new backend.
    void SetUp() override {
        GameFixture::SetUp();
        stage::SpriteLibrary::Reset();
        stage::Resources::SetRoots({stage::testing::SourceDir() + "/assets/resources",
                                    std::string(HOG_BINARY_DIR) + "/generated/resources"});
        ASSERT_TRUE(stage::Backend::Start({stage::BackendOptions::Kind::HEADLESS, 1280, 720}));
        stage::Object::Create("ProgressManager")->AddComponent<ProgressManager>();
    }
    // The shown flag, the sprites and the screen state are reached through static members and
    // would otherwise leak into the next test.
    void TearDown() override {
        DialogSystemController::isConversationShows = false;
        stage::Backend::Stop();
        stage::SpriteLibrary::Reset();
        GameFixture::TearDown();
        stage::Screen::Reset();
    }

    // A fresh room, panel and conversation system in the language.
    void Build(const std::string& language) {
        // The references give null for objects that are already gone, so those are passed over.
        // Destroyed objects get a frame to leave before the new ones are made.
        for (const auto& root : roots) {
            if (stage::Object* o = root.Get()) stage::World::Destroy(o);
        }
        roots.clear();
        stage::FrameLoop::Step(FRAME);
        GamePreferences::Set(PrefKeys::LANGUAGE, language);
        stage::Object* camera = stage::Object::Create("Main Camera");
        camera->GetTransform().SetPosition({0, 0, -10});
        camera->AddComponent<stage::Camera>()->SetMain(true);
        stage::Object* room = stage::Resources::Instantiate("Part1/ChapterTemplates/Chapter_1");
        ASSERT_TRUE(room);
        system = stage::Object::Create("DialogSystemController")->AddComponent<DialogSystemController>();
        stage::Object* panelObject = stage::Resources::Instantiate("Story/ConversationPanel");
        ASSERT_TRUE(panelObject);
        roots = {camera, room, system->GetObject(), panelObject};
        panel = panelObject->GetComponent<GraphicConversation>();
        stage::FrameLoop::Step(FRAME);
    }

    // For 'ru' this pairs languages/en/ with languages/ru/ in front of the same rest of the path;
    // for 'en' both paths are the same. The 0.6 s, 36 frames, let the panel begin to come in.
    void Show(const std::string& language, const std::string& rest) {
        system->ShowConversationWithId("languages/en/" + rest, "languages/" + language + "/" + rest, nullptr, panel);
        stage::FrameLoop::Advance(0.6, FRAME);
    }
    void Press() {
        // Waits for the slide to finish, with a cap of 60 frames so that a stuck panel fails the
        // test and does not hang it.
        for (int i = 0; i < 60 && panel->GetAdjuster()->IsSliding(); ++i) stage::FrameLoop::Step(FRAME);
        const stage::Vec2 at = stage::Camera::Main()->WorldToScreen(panel->GetTransform().GetPosition()).XY();
        stage::InputQueue::PushMouseDown(at);
        stage::FrameLoop::Step(FRAME);
        stage::InputQueue::PushMouseUp(at);
        stage::FrameLoop::Step(FRAME);
    }
    // Presses until line `index` is up and completely shown.
    void GoToLine(int index) {
        // A line still typing takes one press to complete and another to move on, so more presses
        // than lines may be needed; 40 caps the loop. The check after it completes the typing of
        // the line reached.
        for (int i = 0; i < 40 && system->GetCurrIndex() < index; ++i) Press();
        if (panel->IsAnimationPlaying()) Press();
    }
    static std::string Shot(const std::string& name) {
        const std::string folder = std::string(HOG_BINARY_DIR) + "/screenshots";
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/" + name + ".png";
        // The request is followed by a frame so that the file exists when the caller loads it.
        stage::Backend::RequestScreenshot(path);
        stage::FrameLoop::Step(FRAME);
        return path;
    }

    DialogSystemController* system = nullptr;
    GraphicConversation* panel = nullptr;
    std::vector<stage::Ref<stage::Object>> roots;
};

TEST_F(StoryScreensTest, TwoAndThreePersonLinesAndTheChoiceInEnglishRussianAndJapanese) {
    stage::LogCapture quiet;
    for (const std::string language : {"en", "ru", "ja"}) {
        SCOPED_TRACE(language);
        Build(language);
        Show(language, "Part1/Conversations/Chapter_0/Basement_Wakeup");
        GoToLine(1);
        EXPECT_FALSE(panel->GetRightNameLabel()->GetText().empty());
        stage::Image two;
        EXPECT_TRUE(stage::Image::LoadPng(Shot("story_" + language + "_two_people"), two));

        Build(language);
        Show(language, "Part1/Conversations/Chapter_1/Agency_Letter");
        GoToLine(3);
        EXPECT_EQ(panel->GetLeftFrontSlot()->GetSprite()->GetName(), "portrait_felix");
        stage::Image three;
        EXPECT_TRUE(stage::Image::LoadPng(Shot("story_" + language + "_three_people"), three));

        Build(language);
        Show(language, "Part1/Conversations/Chapter_2/Hotel_Courier");
        GoToLine(3);
        Press();
        ASSERT_TRUE(panel->GetChoiceDialog()->IsActiveInHierarchy());
        stage::FrameLoop::Advance(0.2, FRAME);
        stage::Image choice;
        EXPECT_TRUE(stage::Image::LoadPng(Shot("story_" + language + "_choice"), choice));
    }
}

}  // namespace
}  // namespace hog
