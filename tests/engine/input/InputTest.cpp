/*
 * Feeds raw mouse, touch, wheel and pinch events into InputQueue and checks what Input reports
 * after the next frame. Pushed events become visible once a frame is stepped, and several events
 * pushed before one step are merged into that frame's state. Presses, releases, deltas and pinch
 * last a single frame, while held state and positions carry on. The order of pushes and steps is
 * therefore what each test is about.
 */
#include <gtest/gtest.h>

#include "../render/RenderFixture.h"
#include "engine/input/InputQueue.h"

using namespace stage;
using stage::testing::RenderFixture;

class InputTest : public RenderFixture {};

TEST_F(InputTest, PrimaryPointerPressHeldReleaseByFrame) {
    InputQueue::PushMouseMove({10, 20});
    InputQueue::PushMouseDown({10, 20});
    StepFrames(1);
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_FALSE(Input::PointerReleased());
    EXPECT_EQ(Input::PointerPosition(), Vec3(10, 20, 0));

    StepFrames(1);
    EXPECT_FALSE(Input::PointerPressed()) << "a press lasts one frame";
    EXPECT_TRUE(Input::PointerHeld());

    // The release also moves the pointer, with no separate move event: the position read
    // afterwards is the one given with the button going up.
    InputQueue::PushMouseUp({30, 40});
    StepFrames(1);
    EXPECT_TRUE(Input::PointerReleased());
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vec3(30, 40, 0));

    // A tap shorter than a frame is both a press and a release.
    InputQueue::PushMouseDown({1, 1});
    InputQueue::PushMouseUp({1, 1});
    StepFrames(1);
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_TRUE(Input::PointerReleased());
    EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(InputTest, TouchesCarryPerFrameDeltasAndPhases) {
    InputQueue::PushTouchDown(1, {100, 100});
    StepFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::BEGAN);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

    InputQueue::PushTouchMove(1, {110, 95});
    // Two moves in one frame add up from the last frame's position: (130, 90) - (100, 100) = (30,
    // -10), not just the last hop of (20, -5).
    InputQueue::PushTouchMove(1, {130, 90});
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::MOVED);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(30, -10)) << "the whole move of the frame";

    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::STATIONARY);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

    InputQueue::PushTouchUp(1, {131, 90});
    StepFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1) << "a lifted finger is reported in the frame it lifts";
    EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::ENDED);
    StepFrames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
    // No touches are left here, so index 3 is beyond the end. The id 0 differs from the real
    // finger's 1, which shows that no stale touch is returned.
    EXPECT_EQ(Input::GetTouch(3).fingerId, 0) << "out of range reads as an empty touch";
}

TEST_F(InputTest, MultiTouchOffReportsOnlyTheFirstFingerAndDoesNotPinch) {
    struct Case {
        bool multiTouch;
        int count;
        float pinch;
    };
    // Fingers 100 pixels apart spread to 200: the distance grows by 100.
    const Case cases[] = {{true, 2, 100}, {false, 1, 0}};
    for (const Case& c : cases) {
        // The fingers are never lifted within a case, so the reset must clear them before the same
        // ids go down again.
        Input::Reset();
        Input::SetMultiTouchEnabled(c.multiTouch);
        InputQueue::PushTouchDown(4, {500, 500});
        InputQueue::PushTouchDown(9, {600, 500});
        StepFrames(1);
        InputQueue::PushTouchMove(4, {450, 500});
        InputQueue::PushTouchMove(9, {650, 500});
        StepFrames(1);
        EXPECT_EQ(Input::TouchCount(), c.count);
        // Finger 4 went down first, so it holds index 0 in both cases, and it is the one kept when
        // multi-touch is off.
        EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
        EXPECT_FLOAT_EQ(Input::PinchDelta(), c.pinch);
    }
}

TEST_F(InputTest, WheelAndTrackpadPinchFeedTheSamePinchValue) {
    // Each wheel unit counts as 25 pixels of pinch, so a wheel move of 2 reads as 50.
    Input::SetWheelPinchPixels(25);
    InputQueue::PushWheel(2);
    StepFrames(1);
    EXPECT_FLOAT_EQ(Input::WheelDelta(), 2);
    EXPECT_FLOAT_EQ(Input::PinchDelta(), 50);

    InputQueue::PushPinch(-30);
    InputQueue::PushWheel(-1);
    // Both sources add up within one frame: -30 from the trackpad and -1 × 25 from the wheel give
    // -55.
    StepFrames(1);
    EXPECT_FLOAT_EQ(Input::PinchDelta(), -55);

    StepFrames(1);
    EXPECT_FLOAT_EQ(Input::PinchDelta(), 0) << "pinch is per frame";
}
