/*
 * Drives a slider through queued mouse input, one frame per step, and checks its value, its fill
 * and handle geometry and the values its listener hears. Build makes the same slider for both
 * tests and has a listener append to heard, which the tests read afterwards. Input is queued
 * before StepFrames, since the slider reacts to it while a frame runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/Slider.h"

using namespace stage;
using stage::testing::UiFixture;

class SliderTest : public UiFixture {
protected:
    // A 500-wide slider (x 710..1210) for 0..10 with a fill and a 40-wide handle.
    Slider* Build() {
        Canvas* canvas = MakeCanvas("Canvas");
        UiImage* background = MakeImage("Volume", canvas->GetObject(), {500, 40});
        auto* slider = background->GetObject()->AddComponent<Slider>();
        // The fill and handle areas stretch over the whole background, so a share of the range
        // maps straight onto a share of 500 pixels.
        RectTransform* fillArea = MakeRect("Fill Area", background->GetObject(), {0, 0});
        fillArea->SetAnchors({0, 0}, {1, 1});
        UiImage* fill = MakeImage("Fill", fillArea->GetObject(), {0, 0});
        RectTransform* slideArea = MakeRect("Handle Area", background->GetObject(), {0, 0});
        slideArea->SetAnchors({0, 0}, {1, 1});
        UiImage* handle = MakeImage("Handle", slideArea->GetObject(), {40, 0});
        slider->SetRange(0, 10);
        slider->SetFillRect(fill->GetRectTransform());
        slider->SetHandleRect(handle->GetRectTransform());
        slider->AddListener([this](float v) { heard.push_back(v); });
        StepFrames(1);
        return slider;
    }
    std::vector<float> heard;
};

TEST_F(SliderTest, PressAndDragSetTheValueFromThePointer) {
    Slider* slider = Build();
    // A press at 30 % jumps there; a drag to 80 % follows.
    InputQueue::PushMouseDown({710 + 150, 540});
    StepFrames(1);
    // (860 - 710) / 500 of the range 0 to 10 is 3.
    EXPECT_NEAR(slider->GetValue(), 3, 1e-4f);
    for (float x : {900.0f, 1000.0f, 1110.0f}) {
        InputQueue::PushMouseMove({x, 560});
        StepFrames(1);
    }
    InputQueue::PushMouseUp({1110, 560});
    StepFrames(1);
    EXPECT_NEAR(slider->GetValue(), 8, 1e-4f);
    ASSERT_FALSE(heard.empty());
    EXPECT_NEAR(heard.front(), 3, 1e-4f);
    EXPECT_NEAR(heard.back(), 8, 1e-4f);
    // Beyond the ends it stays in range.
    Drag({1110, 540}, {1500, 540}, 2);
    EXPECT_EQ(slider->GetValue(), 10);
    // The fill reaches the handle, which sits on the value.
    EXPECT_NEAR(slider->GetFillRect()->GetWidth(), 500, 1e-3f);
    slider->SetValue(2.5f);
    StepFrames(1);
    EXPECT_NEAR(slider->GetFillRect()->GetWidth(), 125, 1e-3f);
    EXPECT_NEAR(slider->GetHandleRect()->GetTransform().GetPosition().x, 710 + 125, 1e-3f);
}

TEST_F(SliderTest, GrabbedHandleKeepsItsGrabPointAndWholeNumbersRound) {
    Slider* slider = Build();
    slider->SetValue(5);
    StepFrames(1);
    heard.clear();
    // Grabbed 10 pixels right of its centre (960): the value does not jump at the press.
    InputQueue::PushMouseDown({970, 540});
    StepFrames(1);
    EXPECT_EQ(slider->GetValue(), 5);
    EXPECT_TRUE(heard.empty());
    InputQueue::PushMouseMove({1020, 540});
    StepFrames(1);
    InputQueue::PushMouseUp({1020, 540});
    StepFrames(1);
    // The handle's centre stays 10 left of the pointer, at 1010: (1010 - 710) / 500 × 10 = 6.
    EXPECT_NEAR(slider->GetValue(), 6, 1e-4f);

    slider->SetWholeNumbers(true);
    // The press point gives 3.2, rounded to 3, and the release point 3.6, rounded to 4.
    Drag({710 + 160, 540}, {710 + 180, 540}, 2);
    EXPECT_EQ(slider->GetValue(), 4);
    slider->SetValueWithoutNotify(7);
    // The silent change to 7 must not reach the listener, so the last value heard is still 4.
    EXPECT_EQ(heard.back(), 4);
}
