#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/input/InputQueue.h"
#include "engine/render/RenderFixture.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPointerDispatch.h"

namespace stage::testing {

// The render fixture's clean world (reference screen, built-in layers, input phase installed)
// with no interface press in progress. Input reaches the interface only through the input queue.
class UiFixture : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        UiPointerDispatch::Reset();
        UiPointerDispatch::SetDragThreshold(10);
    }
    void TearDown() override {
        UiPointerDispatch::Reset();
        RenderFixture::TearDown();
    }

    // Noto Sans with the CJK face as fallback, as the game's labels use them.
    static std::shared_ptr<Font> GameFont() {
        static std::shared_ptr<Font> font = [] {
            auto f = std::make_shared<Font>();
            f->regular = FontFace::FromFile("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");
            f->fallbacks.push_back(FontFace::FromFile("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"));
            return f;
        }();
        return font;
    }

    // A sprite renderer with an untextured 10×10 sprite, for draw-order checks.
    static SpriteRenderer* MakeSortedSprite(const std::string& name, const std::string& layer, int order) {
        return MakeSprite(name, std::make_shared<Sprite>(nullptr, Rect{0, 0, 10, 10}), {}, layer, order);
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
