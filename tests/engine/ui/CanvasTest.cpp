#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace stage;
using stage::testing::UiFixture;

class CanvasTest : public UiFixture {};

TEST_F(CanvasTest, ScalerFitsTheReferenceAtEveryAspect) {
    struct Case {
        int width, height;
        float match;
        float factor;
        Vec2 size;
    };
    const Case cases[] = {
        {1920, 1080, 0, 1, {1920, 1080}},          // the reference itself
        {960, 540, 1, 0.5f, {1920, 1080}},          // same aspect, half the pixels
        {1440, 1080, 1, 1, {1440, 1080}},           // 4:3 by height: narrower canvas
        {1440, 1080, 0, 0.75f, {1920, 1440}},       // 4:3 by width: taller canvas
        {2520, 1080, 1, 1, {2520, 1080}},           // 21:9 by height: wider canvas
        {2520, 1080, 0, 1.3125f, {1920, 822.857f}}, // 21:9 by width
        {2520, 1080, 0.5f, 1.145644f, {2199.636f, 942.701f}},  // blended in log space
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
        Screen::SetSize(c.width, c.height);
        Canvas* canvas = MakeCanvas("Canvas", Canvas::RenderMode::OVERLAY, c.match);
        EXPECT_NEAR(canvas->GetScaleFactor(), c.factor, 1e-4f);
        EXPECT_NEAR(canvas->GetSize().x, c.size.x, 0.01f);
        EXPECT_NEAR(canvas->GetSize().y, c.size.y, 0.01f);
        // An element anchored to the top-right corner lands on the screen's corner.
        RectTransform* corner = MakeRect("Corner", canvas->GetObject(), {100, 100}, {}, {1, 1});
        StepFrames(1);
        const Vec3 p = corner->GetTransform().GetPosition();
        EXPECT_NEAR(p.x, float(c.width), 0.01f);
        EXPECT_NEAR(p.y, float(c.height), 0.01f);
        EXPECT_NEAR(corner->GetWidth() * canvas->GetScaleFactor(), 100 * c.factor, 0.01f);
        FrameLoop::ResetForTests();
        Input::Install();
    }
}

TEST_F(CanvasTest, OverlayWorldPositionsArePixels) {
    Screen::SetSize(1440, 1080);
    Canvas* canvas = MakeCanvas("Menu");
    RectTransform* button = MakeRect("Button", canvas->GetObject(), {200, 80}, {100, -50}, {0.5f, 1});
    StepFrames(1);
    // Half the width, the top edge, then the offset in canvas units (1 pixel each at this scale).
    const Vec3 p = button->GetTransform().GetPosition();
    EXPECT_NEAR(p.x, 720 + 100, 1e-3f);
    EXPECT_NEAR(p.y, 1080 - 50, 1e-3f);
    Vec3 corners[4];
    button->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 720, 1e-3f);
    EXPECT_NEAR(corners[2].y, 1070, 1e-3f);
}

TEST_F(CanvasTest, CameraCanvasLivesInWorldUnitsAndFollowsTheCamera) {
    Camera* camera = MakeCamera({0, 0, -10}, 5);
    Canvas* canvas = MakeCanvas("Episode UI", Canvas::RenderMode::CAMERA);
    // The top-left slot: 1080 canvas units are the 10 world units of the view's height.
    RectTransform* slot = MakeRect("Slot", canvas->GetObject(), {108, 108}, {54, -54}, {0, 1});
    StepFrames(1);
    const float aspect = 1920.0f / 1080.0f;
    Vec3 p = slot->GetTransform().GetPosition();
    EXPECT_NEAR(p.x, -5 * aspect + 0.5f, 1e-4f);
    EXPECT_NEAR(p.y, 5 - 0.5f, 1e-4f);
    EXPECT_NEAR(p.z, -10 + Canvas::DEFAULT_PLANE_DISTANCE, 1e-4f);
    EXPECT_NEAR(canvas->GetTransform().GetLossyScale().x, 10.0f / 1080, 1e-7f);

    // Pan and zoom: after the next layout pass the slot is at the same screen point.
    const Vec3 screenBefore = camera->WorldToScreen(p);
    camera->GetTransform().SetPosition({3, -2, -10});
    camera->SetOrthographicSize(2.5f);
    StepFrames(1);
    p = slot->GetTransform().GetPosition();
    EXPECT_NEAR(p.x, 3 - 2.5f * aspect + 0.25f, 1e-4f);
    EXPECT_NEAR(p.y, -2 + 2.5f - 0.25f, 1e-4f);
    const Vec3 screenAfter = camera->WorldToScreen(p);
    EXPECT_NEAR(screenAfter.x, screenBefore.x, 1e-2f);
    EXPECT_NEAR(screenAfter.y, screenBefore.y, 1e-2f);
    // Screen points map onto the canvas plane and back.
    const Vec3 world = canvas->ScreenToWorld({960, 540});
    EXPECT_NEAR(world.x, 3, 1e-4f);
    EXPECT_NEAR(world.y, -2, 1e-4f);
    EXPECT_NEAR(canvas->WorldToScreen(p).x, screenAfter.x, 1e-2f);
}

TEST_F(CanvasTest, CanvasesSortWithSpritesByLayerAndOrder) {
    Camera* camera = MakeCamera();
    Canvas* episode = MakeCanvas("Episode UI", Canvas::RenderMode::CAMERA);
    episode->SetSortingLayerName("canvas");
    episode->SetSortingOrder(5);
    Canvas* menu = MakeCanvas("Menu", Canvas::RenderMode::OVERLAY);
    menu->SetSortingLayerName("UI");
    SpriteRenderer* background = MakeSortedSprite("Background", "Default", 0);
    SpriteRenderer* under = MakeSortedSprite("Tool under panel", "canvas", 4);
    SpriteRenderer* dragged = MakeSortedSprite("Dragged tool", "canvas", 10);
    // A nested canvas is drawn by its parent unless it overrides sorting.
    Canvas* nested = Object::Create("Nested", episode->GetObject())->AddComponent<Canvas>();
    Canvas* popup = Object::Create("Popup", episode->GetObject())->AddComponent<Canvas>();
    popup->SetOverrideSorting(true);
    popup->SetSortingLayerName("canvas");
    popup->SetSortingOrder(20);
    StepFrames(1);

    DrawList list;
    list.Collect(*camera);
    std::vector<const Drawable*> order;
    for (const DrawList::Entry& e : list.Entries()) order.push_back(e.drawable);
    const std::vector<const Drawable*> expected{background, under, episode, dragged, popup, menu};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(nested->IsVisible());
    EXPECT_TRUE(nested->IsShown());

    // A disabled canvas hides the canvases it holds.
    episode->SetEnabled(false);
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_FALSE(nested->IsShown());
}

TEST_F(CanvasTest, RectAnchorsAndPivotPlaceTheRect) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect rect;      // in the element's own space
        Vec2 position;  // local position in the 400×200 parent, whose pivot is its centre
    };
    const Case cases[] = {
        {"centre point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {60, 40}, {-30, -20, 60, 40}, {10, 20}},
        {"top-left point, top-left pivot", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {60, 40}, {0, -40, 60, 40}, {-195, 95}},
        {"lower-right pivot", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {60, 40}, {-60, 0, 60, 40}, {200, -100}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {0, 0}},
        {"stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-20, -40}, {-190, -80, 380, 160}, {5, 0}},
        {"horizontal band at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 50}, {-180, -50, 360, 50}, {0, 90}},
        {"left half, pivot left", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {0, -100, 200, 200}, {-200, 0}},
    };
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* parent = MakeRect("Parent", canvas->GetObject(), {400, 200});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* o = Object::Create(c.name, parent->GetObject());
        auto* rect = o->AddComponent<RectTransform>();
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetAnchoredPosition(c.anchoredPosition);
        rect->SetSizeDelta(c.sizeDelta);
        EXPECT_EQ(rect->GetRect(), c.rect);
        EXPECT_EQ(o->GetTransform().GetLocalPosition(), Vec3(c.position, 0));
    }
    // A parent resized later moves stretched children at the next layout pass.
    RectTransform* stretched = parent->GetObject()->GetChild(3)->GetComponent<RectTransform>();
    parent->SetSizeDelta({800, 200});
    EXPECT_EQ(stretched->GetRect(), Rect(-400, -100, 800, 200));
    RectTransform* corner = parent->GetObject()->GetChild(2)->GetComponent<RectTransform>();
    StepFrames(1);
    EXPECT_EQ(corner->GetTransform().GetLocalPosition(), Vec3(400, -100, 0));
    // Keeping the anchors, a size on one axis becomes a size delta.
    stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::HORIZONTAL, 700);
    EXPECT_EQ(stretched->GetSizeDelta(), Vec2(-100, 0));
}
