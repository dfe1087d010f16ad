#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/Routine.h"
#include "support/TemporaryFolder.h"

using namespace stage;
using stage::testing::UiFixture;

namespace {

class MoveHost : public Component {};

// A label in a panel: the layout pass must leave a position that a routine or an animation gave
// it, and still re-place it when its rect changes.
class LayoutMoveTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Resources::Reset();
        Resources::SetRoots({_folder.Path()});
        std::filesystem::create_directories(_folder / "Anim/Label");
        std::ofstream(_folder / "Anim/Label/rise.anim.json") << R"({
          "length": 0.5,
          "tracks": [{"property": "localPosition.y", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 80}]}]})";
        std::ofstream(_folder / "Anim/Label.asset.json")
            << R"({"type": "AnimatorController", "states": ["Anim/Label/rise"]})";
        canvas = MakeCanvas("Canvas");
        panel = MakeRect("Panel", canvas->GetObject(), {400, 200});
        label = MakeRect("Label", panel->GetObject(), {100, 40}, {50, 0});
        StepFrames(1);
    }
    void TearDown() override {
        UiFixture::TearDown();
        Resources::Reset();
    }

    Vec2 LabelAt() const { return label->GetTransform().GetLocalPosition().XY(); }

    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* label = nullptr;

private:
    TemporaryFolder _folder;
};

TEST_F(LayoutMoveTest, ARoutinesMoveOutlivesLayoutPassesUntilTheRectChanges) {
    ExpectNear(LabelAt(), {50, 0});
    Ref<RectTransform> moved = label;
    auto rise = [moved]() -> Routine {
        for (int i = 1; i <= 5; ++i) {
            if (RectTransform* r = moved.Get()) r->GetTransform().SetLocalPosition({50, 10.0f * i, 0});
            co_await NextFrame();
        }
    };
    panel->GetObject()->AddComponent<MoveHost>()->StartRoutine(rise());
    StepFrames(10);
    ExpectNear(LabelAt(), {50, 50});
    {
        // The parent's rect changes: the label goes back to its rect's place in the new rect.
        panel->SetSizeDelta({600, 200});
        StepFrames(1);
        ExpectNear(LabelAt(), {50, 0});
    }
    {
        // Its own rect's values re-place it at once.
        label->GetTransform().SetLocalPosition({0, 30, 0});
        StepFrames(2);
        ExpectNear(LabelAt(), {0, 30});
        label->SetAnchoredPosition({-20, 5});
        ExpectNear(LabelAt(), {-20, 5});
        StepFrames(1);
        ExpectNear(LabelAt(), {-20, 5});
    }
}

TEST_F(LayoutMoveTest, AnAnimationsMoveOutlivesLayoutPassesUntilTheRectChanges) {
    Object* o = label->GetObject();
    o->SetActive(false);
    auto* animator = o->AddComponent<Animator>();
    animator->controller = Resources::Load<AnimatorController>("Anim/Label");
    ASSERT_NE(animator->controller, nullptr);
    animator->defaultState = "rise";
    o->SetActive(true);
    StepFrames(3);
    EXPECT_NEAR(LabelAt().y, 48, 1e-3f) << "keyed y after 0.3 s of 0.5 s";
    // The clip ends and holds its last key; with the animator off the layout still leaves it.
    StepFrames(4);
    animator->SetEnabled(false);
    StepFrames(3);
    EXPECT_NEAR(LabelAt().y, 80, 1e-3f);
    // The panel grows: the label is laid out again.
    panel->SetSizeDelta({400, 300});
    StepFrames(1);
    EXPECT_NEAR(LabelAt().y, 0, 1e-3f);
}

}  // namespace
