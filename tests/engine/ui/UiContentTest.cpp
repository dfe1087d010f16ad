/*
 * Loads a small screen from JSON text, clones it, and checks that the loaded tree and the clone
 * behave alike once they are in the world. PACKAGES holds the whole screen; the test parses it,
 * takes the clone before the loaded tree is used, then runs the same checks on each in turn. They
 * cover layout sizes, authored component values, the link from the scroll view to its content and
 * a real drag.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/assets/ContentLoader.h"
#include "engine/assets/ContentReport.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace stage;
using stage::testing::UiFixture;

namespace {

// A packages screen in miniature, as content writes it: a scroll view over a row of chapter
// cards, a volume slider and a faded caption.
constexpr const char* PACKAGES = R"({
    "id": "canvas", "name": "Packages",
    "components": [
        {"type": "Canvas", "renderMode": "OVERLAY", "sortingLayerName": "UI", "sortingOrder": 3},
        {"type": "CanvasScaler", "uiScaleMode": "SCALE_WITH_SCREEN_SIZE", "referenceResolution": [1920, 1080],
         "matchWidthOrHeight": 1}],
    "children": [
        {"id": "view", "name": "View", "components": [
            {"type": "RectTransform", "sizeDelta": [1000, 400]},
            {"type": "Image", "color": [0, 0, 0, 0]},
            {"type": "RectMask"},
            {"type": "ScrollRect", "content": "#cards", "vertical": false, "inertia": false}],
         "children": [
            {"id": "cards", "name": "Cards", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                 "sizeDelta": [0, 0]},
                {"type": "HorizontalLayoutGroup", "paddingLeft": 20, "paddingRight": 20, "spacing": 30,
                 "childAlignment": "MIDDLE_LEFT", "childControlHeight": true, "resizeToContent": true}],
             "children": [
                {"name": "Card 1", "components": [{"type": "RectTransform", "sizeDelta": [300, 0]},
                                                   {"type": "Image", "imageType": "FILLED", "fillAmount": 0.5}]},
                {"name": "Card 2", "components": [{"type": "RectTransform", "sizeDelta": [300, 0]}, {"type": "Image"}]},
                {"name": "Card 3", "components": [{"type": "RectTransform", "sizeDelta": [300, 0]}, {"type": "Image"}]},
                {"name": "Card 4", "components": [{"type": "RectTransform", "sizeDelta": [300, 0]}, {"type": "Image"}]}]}]},
        {"id": "volume", "name": "Volume", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 100],
             "sizeDelta": [500, 40]},
            {"type": "Image"},
            {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 14, "wholeNumbers": true}]},
        {"id": "caption", "name": "Caption", "components": [
            {"type": "RectTransform", "sizeDelta": [600, 80], "anchoredPosition": [0, 300]},
            {"type": "CanvasGroup", "alpha": 0.5, "interactable": false},
            {"type": "Text", "text": "Chapter <b>2</b>", "fontSize": 48, "alignment": "CENTER",
             "verticalAlignment": "MIDDLE", "raycastTarget": false}]}]
})";

}  // namespace

class UiContentTest : public UiFixture {};

TEST_F(UiContentTest, ContentBuildsAWorkingScreenAndClonesKeepIt) {
    ContentReport report;
    std::unique_ptr<Object> loaded = ContentLoader::LoadObjectTree("Packages.template.json", PACKAGES, report);
    ASSERT_TRUE(loaded) << (report.HasErrors() ? report.Errors().front().ToString() : "");
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list of warnings.
    EXPECT_TRUE(report.Warnings().empty()) << report.Warnings().front().ToString();
    // The clone must be taken here, because the loop gives the loaded tree away to the world.
    std::unique_ptr<Object> copy = Resources::Clone(*loaded);
    ASSERT_TRUE(copy);
    // One screen at a time: both would sit on the same spot.
    for (std::unique_ptr<Object>* tree : {&loaded, &copy}) {
        SCOPED_TRACE(tree == &loaded ? "loaded" : "clone");
        Object* screen = World::Adopt(std::move(*tree));
        StepFrames(1);
        const Canvas* canvas = screen->GetComponent<Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->GetSortingLayerName(), "UI");
        EXPECT_EQ(canvas->GetSortingOrder(), 3);
        // The row: padding, spacing and the content's width grown to hold four cards.
        const RectTransform* cards = screen->FindChild("View/Cards")->GetComponent<RectTransform>();
        // 20 + 1200 + 90 + 20 = 1330, in place of the authored width of 0.
        EXPECT_NEAR(cards->GetWidth(), 20 + 4 * 300 + 3 * 30 + 20, 1e-3f);
        const RectTransform* second = screen->FindChild("View/Cards/Card 2")->GetComponent<RectTransform>();
        // The view is 1000 wide and centred, so it starts at 460. Card 2 is centred at 960, after
        // the padding, the first card, one gap and half its own width.
        EXPECT_NEAR(second->GetTransform().GetPosition().x, 460 + 20 + 300 + 30 + 150, 1e-3f);
        // The cards are authored with height 0; the layout group gives them the view's 400.
        EXPECT_NEAR(second->GetHeight(), 400, 1e-3f);
        const auto* card = screen->FindChild("View/Cards/Card 1")->GetComponent<UiImage>();
        EXPECT_EQ(card->GetType(), UiImage::Type::FILLED);
        EXPECT_EQ(card->GetFillAmount(), 0.5f);
        // An authored value beyond the range is brought into it.
        const auto* slider = screen->FindChild("Volume")->GetComponent<Slider>();
        EXPECT_EQ(slider->GetValue(), 10);
        const auto* text = screen->FindChild("Caption")->GetComponent<Text>();
        EXPECT_EQ(text->GetText(), "Chapter <b>2</b>");
        EXPECT_EQ(text->GetAlignment(), TextAlign::CENTER);
        EXPECT_FALSE(text->IsRaycastTarget());
        EXPECT_FALSE(CanvasGroup::InteractableAt(text->GetObject()));
        EXPECT_NEAR(CanvasGroup::AlphaAt(text->GetObject()), 0.5f, 1e-6f);
        // The scroll view scrolls sideways only, along its own content.
        auto* scroll = screen->FindChild("View")->GetComponent<ScrollRect>();
        // "#cards" has to resolve within the tree being checked: the clone's scroll view must
        // point at the clone's own row, not at that of the loaded tree.
        ASSERT_EQ(scroll->GetContent(), cards);
        // The row is 1330 wide in a view of 1000, so it can travel 330 and a drag of 300 stays
        // inside that. The pointer also moves 40 vertically, which must not show in the result
        // because vertical scrolling is off. Without inertia the row stays where the release left
        // it.
        Drag({1200, 540}, {900, 500}, 3);
        ExpectNear(scroll->GetContentAnchoredPosition(), {-300, 0});
        // Hides this screen so that it cannot take the drag meant for the next one.
        screen->SetActive(false);
    }
}
