/*
 * Asks the interface raycast what lies under a screen point and checks the answer against what is
 * shown, stacked and drawn. One test runs a table of small changes to the same canvas, dialog and
 * background; another checks the order of hits over two canvases; the last checks a canvas that
 * follows a camera. Each scene is built and stepped one frame before its first query.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRaycast.h"

using namespace stage;
using stage::testing::UiFixture;

class UiRaycastTest : public UiFixture {};

TEST_F(UiRaycastTest, PointerIsOverInterfaceOnlyForShownRaycastTargets) {
    struct Case {
        const char* name;
        // Applied to the freshly built scene, before the frame that precedes the query.
        std::function<void(Canvas&, Object& dialog, UiImage& background)> change;
        bool over;
    };
    const Case cases[] = {
        {"raycast target", [](Canvas&, Object&, UiImage&) {}, true},
        {"not a raycast target", [](Canvas&, Object&, UiImage& bg) { bg.SetRaycastTarget(false); }, false},
        {"graphic disabled", [](Canvas&, Object&, UiImage& bg) { bg.SetEnabled(false); }, false},
        {"object inactive", [](Canvas&, Object&, UiImage& bg) { bg.GetObject()->SetActive(false); }, false},
        {"parent inactive", [](Canvas&, Object& dialog, UiImage&) { dialog.SetActive(false); }, false},
        {"canvas disabled", [](Canvas& c, Object&, UiImage&) { c.SetEnabled(false); }, false},
        {"transparent colour still blocks", [](Canvas&, Object&, UiImage& bg) { bg.SetColor(Color::Clear()); }, true},
        {"group at alpha 0 still blocks",
         [](Canvas&, Object& dialog, UiImage&) { dialog.AddComponent<CanvasGroup>()->SetAlpha(0); }, true},
        {"group that lets raycasts through",
         [](Canvas&, Object& dialog, UiImage&) { dialog.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, false},
        {"disabled group does not matter",
         [](Canvas&, Object& dialog, UiImage&) {
             auto* g = dialog.AddComponent<CanvasGroup>();
             g->SetBlocksRaycasts(false);
             // Were the group still counted, its setting would let the pointer through.
             g->SetEnabled(false);
         },
         true},
        {"inner group that ignores a passing parent blocks again",
         [](Canvas&, Object& dialog, UiImage& bg) {
             dialog.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             // The inner group cuts the background off from the dialog's group, so the dialog's
             // setting no longer reaches it.
             bg.GetObject()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas* canvas = MakeCanvas("Canvas");
        RectTransform* dialog = MakeRect("Dialog", canvas->GetObject(), {800, 600});
        UiImage* background = MakeImage("Background", dialog->GetObject(), {800, 600});
        c.change(*canvas, *dialog->GetObject(), *background);
        StepFrames(1);
        EXPECT_EQ(UiRaycast::IsPointerOverUIObject({960, 540}), c.over);
        // Outside the rect nothing is ever hit.
        EXPECT_FALSE(UiRaycast::IsPointerOverUIObject({100, 100}));
        // Clears the scene for the next case. Otherwise the first case's background would still
        // answer at (960, 540), and the second case, which expects no hit, would fail. The input
        // phase is installed again after the reset.
        FrameLoop::ResetForTests();
        Input::Install();
    }
}

TEST_F(UiRaycastTest, HitsComeTopMostFirst) {
    MakeCamera();
    Canvas* episode = MakeCanvas("Episode UI", Canvas::RenderMode::CAMERA);
    episode->SetSortingLayerName("canvas");
    Canvas* menu = MakeCanvas("Menu");
    menu->SetSortingLayerName("UI");
    UiImage* panel = MakeImage("Panel", episode->GetObject(), {400, 400});
    UiImage* slot = MakeImage("Slot", panel->GetObject(), {100, 100});
    UiImage* later = MakeImage("Later sibling", episode->GetObject(), {200, 200});
    UiImage* dialog = MakeImage("Dialog", menu->GetObject(), {300, 300});
    StepFrames(1);
    std::vector<const UiGraphic*> got;
    for (const UiRaycastHit& hit : UiRaycast::RaycastAll({960, 540})) got.push_back(hit.graphic);
    // All four graphics cover the point. The menu's layer is above the episode's; within the
    // episode canvas the later sibling comes before the panel's child, and the child before its
    // parent.
    const std::vector<const UiGraphic*> expected{dialog, later, slot, panel};
    EXPECT_EQ(got, expected);
    // The menu moved below the episode layer: the episode's graphics now come first.
    menu->SetSortingLayerName("Default");
    // No frame is stepped here, so the new layer has to count at once.
    got.clear();
    for (const UiRaycastHit& hit : UiRaycast::RaycastAll({960, 540})) got.push_back(hit.graphic);
    EXPECT_EQ(got.front(), later);
    EXPECT_EQ(got.back(), dialog);
}

TEST_F(UiRaycastTest, CameraCanvasIsHitWhereItIsDrawn) {
    Camera* camera = MakeCamera({4, 1, -10}, 2.5f);
    Canvas* canvas = MakeCanvas("Episode UI", Canvas::RenderMode::CAMERA);
    // 100 canvas units wide at the right edge: 100 pixels on this screen.
    MakeImage("Tool slot", canvas->GetObject(), {100, 100}, {-50, 0}, {1, 0.5f});
    StepFrames(1);
    // The element spans x 1820 to 1920, so 1870 is its middle and 1810 lies 10 pixels outside.
    EXPECT_TRUE(UiRaycast::IsPointerOverUIObject({1870, 540}));
    EXPECT_FALSE(UiRaycast::IsPointerOverUIObject({1810, 540}));
    camera->SetOrthographicSize(5);
    StepFrames(1);
    // Twice the orthographic size shows twice the world height, but the canvas follows the view,
    // so the element stays on the same pixels.
    EXPECT_TRUE(UiRaycast::IsPointerOverUIObject({1870, 540}));
}
