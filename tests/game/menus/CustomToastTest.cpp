/*
 * Checks the timing and end states of a toast that slides up from its resting place, waits and
 * slides back, by stepping frames of fixed length and reading its anchored position. The fixture
 * builds a canvas with one toast on it, and the tests drive that toast through its show request
 * and its object's active flag. A last test takes the toast from its scene template instead, so
 * that the content is exercised together with the code.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/backend/Screen.h"
#include "engine/core/World.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/CustomToast.h"
#include "game/support/GameFixture.h"

namespace hog {
namespace {

class CustomToastTest : public testing::GameFixture {
protected:
    static constexpr float FRAME = 0.02f;
    static constexpr stage::Vec2 REST{0, -300};

    void SetUp() override {
        GameFixture::SetUp();
        stage::Screen::Reset();
        stage::Object* root = stage::Object::Create("Canvas");
        canvas = root->AddComponent<stage::Canvas>();
        root->AddComponent<stage::CanvasScaler>();
        stage::Object* object = stage::Object::Create("Toast", root);
        rect = object->AddComponent<stage::RectTransform>();
        rect->SetSizeDelta({400, 80});
        rect->SetAnchoredPosition(REST);
        object->AddComponent<stage::Text>()->SetText("Not enough coins");
        toast = object->AddComponent<CustomToast>();
        StepFrames(1, FRAME);
        canvas->ForceUpdate();
    }
    // Rounds to the nearest frame instead of cutting off: 0.3 s is 15 frames, and 0.25 s is 12.5,
    // which becomes 13 frames or 0.26 s.
    static void Run(double seconds) { StepFrames(static_cast<int>(seconds / FRAME + 0.5), FRAME); }

    stage::Canvas* canvas = nullptr;
    stage::RectTransform* rect = nullptr;
    CustomToast* toast = nullptr;
};

TEST_F(CustomToastTest, SlidesUpIntoViewStaysASecondAndSlidesBack) {
    const float canvasHeight = canvas->GetSize().y;
    ASSERT_GT(canvasHeight, 0);
    // The 40 is half the toast's height of 80. On a canvas 1000 high the toast would travel from
    // -300 to 240.
    const float shownY = REST.y + 40 + canvasHeight / 2;

    toast->ShowToastWithText();
    EXPECT_TRUE(toast->IsAnimationStarted());
    Run(0.25);
    EXPECT_NEAR(rect->GetAnchoredPosition().y, REST.y + (shownY - REST.y) * 0.5f, 0.05f * (shownY - REST.y));
    Run(0.3);
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().y, shownY);

    // Asked again while it moves: ignored.
    toast->ShowToastWithText();
    Run(0.9);
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().y, shownY);
    // These 30 frames make 103 in all, about 2.06 s since the first request. Had the repeated
    // request restarted the slide, the toast would not be back yet.
    Run(0.6);
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().y, REST.y);
    Run(0.1);
    EXPECT_FALSE(toast->IsAnimationStarted());
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, REST.x);

    // Ready for the next request.
    toast->ShowToastWithText();
    EXPECT_TRUE(toast->IsAnimationStarted());
}

TEST_F(CustomToastTest, HiddenWhileMovingItComesBackToRestForTheNextRequest) {
    toast->ShowToastWithText();
    Run(0.3);
    toast->GetObject()->SetActive(false);
    EXPECT_FALSE(toast->IsAnimationStarted());
    // Read with no frame stepped in between, so the reset has to happen during the deactivation
    // itself.
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().y, REST.y);

    toast->GetObject()->SetActive(true);
    toast->ShowToastWithText();
    Run(3);
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().y, REST.y);
    EXPECT_FALSE(toast->IsAnimationStarted());
}

}  // namespace
}  // namespace hog

namespace hog {
namespace {

TEST_F(CustomToastTest, TheSceneTemplateBuildsAWorkingToast) {
    const auto made = stage::Resources::LoadTemplate("Menus/CustomToast");
    ASSERT_NE(made, nullptr);
    stage::Object* object = stage::World::Adopt(made->Build(), canvas->GetObject());
    auto* fromContent = object->GetComponent<CustomToast>();
    ASSERT_NE(fromContent, nullptr);
    // A template could build the component and still leave this field unset, so it is checked
    // separately.
    ASSERT_NE(stage::TypeRegistry::ReadFieldJson(*fromContent, "toastText"), "null");
    StepFrames(1, FRAME);
    fromContent->ShowToastWithText();
    EXPECT_TRUE(fromContent->IsAnimationStarted());

    EXPECT_NE(stage::Resources::LoadTemplate("Menus/DialogsController"), nullptr);
}

}  // namespace
}  // namespace hog
