#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/Backend.h"
#include "engine/backend/Screen.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPointerDispatch.h"
#include "support/EngineFixture.h"

namespace stage::testing {

// A clean world on the 1920×1080 reference screen with a main camera at z −10, the input phase
// installed and no press in progress. Input reaches the interface only through the input queue.
class UiFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::Reset();
        SortingLayers::Reset();
        Input::Reset();
        Input::Install();
        UiPointerDispatch::Reset();
        UiPointerDispatch::SetDragThreshold(10);
    }
    void TearDown() override {
        Backend::Stop();
        Input::Uninstall();
        Input::Reset();
        UiPointerDispatch::Reset();
        EngineFixture::TearDown();
        Screen::Reset();
        SortingLayers::Reset();
    }

    static Camera* MakeCamera(Vec3 position = {0, 0, -10}, float size = 5) {
        Object* o = Object::Create("Main Camera");
        o->GetTransform().SetPosition(position);
        auto* camera = o->AddComponent<Camera>();
        camera->SetOrthographicSize(size);
        camera->SetMain(true);
        return camera;
    }

    // A canvas scaled from the 1920×1080 reference, matching height.
    static Canvas* MakeCanvas(const std::string& name, Canvas::RenderMode mode = Canvas::RenderMode::OVERLAY,
                              float match = 1) {
        Object* o = Object::Create(name);
        auto* canvas = o->AddComponent<Canvas>();
        canvas->SetRenderMode(mode);
        auto* scaler = o->AddComponent<CanvasScaler>();
        scaler->SetMatchWidthOrHeight(match);
        canvas->ForceUpdate();
        return canvas;
    }

    // An element with point anchors at `anchor`, centred pivot, at `position` from the anchor.
    static RectTransform* MakeRect(const std::string& name, Object* parent, Vec2 size, Vec2 position = {},
                                   Vec2 anchor = {0.5f, 0.5f}) {
        Object* o = Object::Create(name, parent);
        auto* rect = o->AddComponent<RectTransform>();
        rect->SetAnchors(anchor, anchor);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }

    static UiImage* MakeImage(const std::string& name, Object* parent, Vec2 size, Vec2 position = {},
                              Vec2 anchor = {0.5f, 0.5f}) {
        RectTransform* rect = MakeRect(name, parent, size, position, anchor);
        return rect->GetObject()->AddComponent<UiImage>();
    }

    static void ExpectNear(Vec2 got, Vec2 want, float tolerance = 1e-3f) {
        EXPECT_NEAR(got.x, want.x, tolerance);
        EXPECT_NEAR(got.y, want.y, tolerance);
    }
    static void ExpectNear(const Rect& got, const Rect& want, float tolerance = 1e-3f) {
        EXPECT_NEAR(got.x, want.x, tolerance);
        EXPECT_NEAR(got.y, want.y, tolerance);
        EXPECT_NEAR(got.width, want.width, tolerance);
        EXPECT_NEAR(got.height, want.height, tolerance);
    }

    // Pointer scripts through the input queue, one frame per step.
    static void Tap(Vec2 at) {
        InputQueue::PushMouseDown(at);
        StepFrames(1);
        InputQueue::PushMouseUp(at);
        StepFrames(1);
    }
    static void Drag(Vec2 from, Vec2 to, int steps, bool release = true) {
        InputQueue::PushMouseDown(from);
        StepFrames(1);
        for (int i = 1; i <= steps; ++i) {
            InputQueue::PushMouseMove(from + (to - from) * (float(i) / float(steps)));
            StepFrames(1);
        }
        if (release) {
            InputQueue::PushMouseUp(to);
            StepFrames(1);
        }
    }
};

}  // namespace stage::testing
