#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/text/Font.h"
#include "engine/ui/Text.h"

using namespace stage;
using stage::testing::UiFixture;

class TextTest : public UiFixture {};

TEST_F(TextTest, LabelKeepsItsTagsAndLaysOutInItsRect) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rect = MakeRect("Word slot", canvas->GetObject(), {900, 100});
    auto* text = rect->GetObject()->AddComponent<Text>();
    text->SetFont(GameFont());
    text->SetFontSize(40);
    text->SetText("Old key <sprite=2>");
    // The lock tag is part of the text game code reads back and cuts off again.
    EXPECT_EQ(text->GetText(), "Old key <sprite=2>");
    EXPECT_EQ(text->GetLayout().lineCount, 1);

    // The same words in a rect a third as wide wrap onto more lines; auto-size shrinks them to
    // fit the rect instead.
    text->SetText("The detective found the old key under the rug");
    const int wide = text->GetLayout().lineCount;
    rect->SetSizeDelta({300, 100});
    const TextLayoutResult& narrow = text->GetLayout();
    EXPECT_GT(narrow.lineCount, wide);
    EXPECT_FALSE(narrow.fits);
    text->SetAutoSize(true, 10, 40);
    const TextLayoutResult& fitted = text->GetLayout();
    EXPECT_TRUE(fitted.fits);
    EXPECT_LT(fitted.fontSize, 40);
    EXPECT_GE(fitted.fontSize, 10);
}

TEST_F(TextTest, WorldTextSortsWithSpritesAndSizesInWorldUnits) {
    Camera* camera = MakeCamera();
    SpriteRenderer* below = MakeSortedSprite("Timer", "UI", 1);
    SpriteRenderer* above = MakeSortedSprite("Overlay", "UI", 3);
    Object* o = Object::Create("Added seconds");
    auto* label = o->AddComponent<WorldText>();
    label->SetFont(GameFont());
    label->SetText("+20 sec");
    label->SetSortingLayerName("UI");
    label->SetSortingOrder(2);

    DrawList list;
    list.Collect(*camera);
    std::vector<const Drawable*> order;
    for (const DrawList::Entry& e : list.Entries()) order.push_back(e.drawable);
    EXPECT_EQ(order, (std::vector<const Drawable*>{below, label, above}));

    // Half a unit high letters: the line is about 0.5 × the face's line height high.
    const Vec2 size = label->GetTextSize();
    EXPECT_GT(size.x, 1.0f);
    EXPECT_NEAR(size.y, 0.68f, 0.1f);
    label->SetFontSize(1);
    EXPECT_NEAR(label->GetTextSize().x, 2 * size.x, 0.1f);
    // Nothing to draw: hidden from the list.
    label->SetAlpha(0);
    EXPECT_FALSE(label->IsVisible());
    label->SetAlpha(1);
    label->SetText("");
    EXPECT_FALSE(label->IsVisible());
}
