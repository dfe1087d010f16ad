#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace stage;
using stage::testing::UiFixture;

class ScrollRectTest : public UiFixture {
protected:
    // A 400×300 viewport in the middle of the screen (x 760..1160, y 390..690) holding a list of
    // ten 100-high rows (1000 in all) anchored to its top.
    void Build() {
        Canvas* canvas = MakeCanvas("Canvas");
        UiImage* view = MakeImage("Scroll View", canvas->GetObject(), {400, 300});
        view->GetObject()->AddComponent<RectMask>();
        scroll = view->GetObject()->AddComponent<ScrollRect>();
        content = MakeRect("Content", view->GetObject(), {0, 0}, {}, {0, 1});
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        auto* list = content->GetObject()->AddComponent<VerticalLayoutGroup>();
        list->SetChildControlWidth(true);
        list->SetResizeToContent(true);
        for (int i = 0; i < 10; ++i) {
            UiImage* row = MakeImage("Row " + std::to_string(i), content->GetObject(), {0, 100});
            rows.push_back(row);
        }
        button = rows[1]->GetObject()->AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        StepFrames(1);
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<UiImage*> rows;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollRectTest, DragMovesContentUnderTheFingerWithinTheEdges) {
    Build();
    EXPECT_EQ(content->GetHeight(), 1000);
    // Up by 150 pixels in five steps, held: the content follows exactly, threshold included.
    Drag({960, 450}, {960 + 30, 600}, 5, false);
    ExpectNear(content->GetAnchoredPosition(), {0, 150});
    // Horizontal scrolling is off: x stayed.
    InputQueue::PushMouseUp({990, 600});
    StepFrames(1);
    EXPECT_FALSE(scroll->IsDragging());
    // The list cannot be pulled below its top or past its bottom.
    scroll->SetInertia(false);
    Drag({960, 650}, {960, 400}, 5);
    ExpectNear(content->GetAnchoredPosition(), {0, 0});
    Drag({960, 400}, {960, 690}, 2);
    Drag({960, 400}, {960, 690}, 2);
    Drag({960, 400}, {960, 690}, 2);
    ExpectNear(content->GetAnchoredPosition(), {0, 700});
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 0, 1e-4f);
    // The drag never clicked the row button it started on.
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollRectTest, ReleasedContentGlidesSlowsAndStops) {
    Build();
    Drag({960, 420}, {960, 520}, 2);
    const float released = content->GetAnchoredPosition().y;
    ASSERT_GT(scroll->GetVelocity().y, 0);
    StepFrames(3);
    const float gliding = content->GetAnchoredPosition().y;
    EXPECT_GT(gliding, released);
    StepFrames(60);
    EXPECT_EQ(scroll->GetVelocity(), Vec2(0, 0));
    const float stopped = content->GetAnchoredPosition().y;
    StepFrames(5);
    EXPECT_EQ(content->GetAnchoredPosition().y, stopped);
    EXPECT_LE(stopped, 700);

    // Stop ends a glide at once; disabled scrolling ignores drags.
    Drag({960, 420}, {960, 520}, 2);
    scroll->StopMovement();
    const float held = content->GetAnchoredPosition().y;
    StepFrames(3);
    EXPECT_EQ(content->GetAnchoredPosition().y, held);
    scroll->SetEnabled(false);
    Drag({960, 420}, {960, 520}, 2);
    EXPECT_EQ(content->GetAnchoredPosition().y, held);
}

TEST_F(ScrollRectTest, ViewportMaskClipsPointerAndRowsOutsideIt) {
    Build();
    // Row 4 lies below the viewport (rows 0..2 are in view): not under the pointer, even where
    // its rect is.
    Vec3 corners[4];
    rows[4]->GetRectTransform()->GetWorldCorners(corners);
    const Vec2 below{960, (corners[0].y + corners[2].y) / 2};
    EXPECT_LT(below.y, 390);
    EXPECT_FALSE(UiRaycast::IsPointerOverUIObject(below));
    EXPECT_TRUE(UiRaycast::IsPointerOverUIObject({960, 500}));
    // Scrolled into view by game code (its top to the viewport's top), it can be hit.
    scroll->SetContentAnchoredPosition({0, 400});
    StepFrames(1);
    const auto hits = UiRaycast::RaycastAll({960, 640});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().graphic, rows[4]);
    // A tap on the button row clicks it.
    scroll->SetContentAnchoredPosition({0, 0});
    StepFrames(1);
    Tap({960, 690 - 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollRectTest, ScrollbarFollowsAndDrivesTheView) {
    Build();
    Canvas* canvas = scroll->GetObject()->GetParent()->GetComponent<Canvas>();
    RectTransform* barRect = MakeRect("Scrollbar", canvas->GetObject(), {20, 300}, {220, 0});
    auto* bar = barRect->GetObject()->AddComponent<Scrollbar>();
    bar->SetDirection(Scrollbar::Direction::BOTTOM_TO_TOP);
    RectTransform* handle = MakeRect("Handle", barRect->GetObject(), {0, 0});
    handle->GetObject()->AddComponent<UiImage>();
    bar->SetHandleRect(handle);
    scroll->SetVerticalScrollbar(bar);
    // At the top: value 1, the handle a tenth of 1000 / 300.
    EXPECT_NEAR(bar->GetValue(), 1, 1e-4f);
    EXPECT_NEAR(bar->GetSize(), 0.3f, 1e-4f);
    scroll->SetContentAnchoredPosition({0, 350});
    EXPECT_NEAR(bar->GetValue(), 0.5f, 1e-4f);
    bar->SetValue(0);
    ExpectNear(content->GetAnchoredPosition(), {0, 700});
    // Dragging the handle from the bottom to the middle of the bar.
    StepFrames(1);
    Drag({1180, 390 + 45}, {1180, 540}, 3);
    EXPECT_NEAR(bar->GetValue(), 105.0f / 210, 1e-3f);
    EXPECT_NEAR(content->GetAnchoredPosition().y, 700 * (1 - 105.0f / 210), 0.1f);
}
