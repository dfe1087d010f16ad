/*
 * Renders one panel with many kinds of interface element off screen and checks the picture in two
 * ways. RenderPanel starts a headless backend, builds the scene, steps one frame and reads the
 * pixels back. The test first probes single pixels whose colours follow from the layout, then
 * compares the whole frame with a stored PNG, which it can also rewrite on request. The scene is
 * laid out in 1920×1080 canvas units and rendered at half that size, so a unit is half a pixel.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "UiFixture.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldText.h"
#include "engine/text/Font.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/SourceDir.h"

using namespace stage;
using stage::testing::UiFixture;

namespace {

// A square picture with a border of another colour: the nine-slice frames of the test UI.
std::shared_ptr<Sprite> FramedSprite(int size, int border, const uint8_t edge[4], const uint8_t fill[4]) {
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // For size 48 and border 12, the edge covers 0 to 11 and 36 to 47 on both axes and
            // leaves a middle of 24 pixels.
            const bool onEdge = x < border || y < border || x >= size - border || y >= size - border;
            image.SetPixel(x, y, onEdge ? edge : fill);
        }
    }
    return Sprite::FromTexture(Texture::FromImage(image, "frame"));
}

}  // namespace

class UiScreenshotTest : public UiFixture {
protected:
    void TearDown() override {
        // The glyph pictures belong to the renderer the backend is about to close.
        ReleaseGlyphCache(Graphics::GetRenderer());
        UiFixture::TearDown();
    }

    // The languages column of a panel, a button, a bar and a dial, a clipped view and a world
    // label, on a 960×540 screen (half the reference).
    Image RenderPanel() {
        // The backend starts before the canvas is made, so the canvas scales to this screen.
        // Checks in this method are EXPECT, not ASSERT, because a fatal gtest assertion can only
        // be used in a function that returns void.
        EXPECT_TRUE(Backend::Start({BackendOptions::Kind::HEADLESS, 960, 540}));
        Camera* camera = MakeCamera();
        camera->SetBackgroundColor(Color::FromBytes(70, 80, 90));
        Canvas* canvas = MakeCanvas("Menu");

        const uint8_t ink[4] = {44, 62, 80, 255}, paper[4] = {243, 233, 210, 255};
        const uint8_t rust[4] = {150, 70, 20, 255}, orange[4] = {240, 150, 50, 255};
        UiImage* panel = MakeImage("Panel", canvas->GetObject(), {1700, 940});
        panel->SetSprite(FramedSprite(48, 12, ink, paper));
        panel->SetType(UiImage::Type::SLICED);
        // Equal to the border painted into the sprite, so the corners keep their size while the
        // middle stretches.
        panel->SetBorder({12, 12, 12, 12});

        RectTransform* column = MakeRect("Languages", panel->GetObject(), {0, 0});
        column->SetAnchors({0, 0}, {0.55f, 1});
        auto* list = column->GetObject()->AddComponent<VerticalLayoutGroup>();
        list->SetPadding({40, 0, 30, 30});
        list->SetSpacing(8);
        // The rows are made with width 0 and get their width from the column. Ten rows of 80 with
        // nine gaps of 8 take 872 of the panel's 940 units in height.
        list->SetChildControlWidth(true);
        const char* lines[] = {
            "<b>Find</b> the <color=#C03030>old key</color> <color=#FFFFFF><sprite=0></color>",
            "Finde den alten Schlüssel",
            "Trouvez la vieille clé",
            "Encuentra la llave antigua",
            "Encontre a chave antiga",
            "Trova la vecchia chiave",
            "Найдите старый ключ",
            "古い鍵を探せ",
            "找到旧钥匙",
            "오래된 열쇠를 찾아라",
        };
        for (const char* line : lines) {
            RectTransform* row = MakeRect("Line", column->GetObject(), {0, 80});
            auto* text = row->GetObject()->AddComponent<Text>();
            text->SetFont(GameFont());
            text->SetFontSize(46);
            text->SetColor(Color::FromBytes(30, 30, 40));
            text->SetAlignment(TextAlign::LEFT, TextVerticalAlign::MIDDLE);
            text->SetText(line);
            // A sheet with one sprite, index 0, which the first line's sprite tag shows.
            text->SetSpriteSheet({FramedSprite(32, 8, rust, orange)});
        }

        UiImage* buttonImage = MakeImage("Play", panel->GetObject(), {520, 150}, {-340, -160}, {1, 1});
        buttonImage->SetSprite(FramedSprite(32, 8, rust, orange));
        buttonImage->SetType(UiImage::Type::SLICED);
        buttonImage->SetBorder({8, 8, 8, 8});
        buttonImage->GetObject()->AddComponent<Button>();
        RectTransform* labelRect = MakeRect("Label", buttonImage->GetObject(), {0, 0});
        labelRect->SetAnchors({0, 0}, {1, 1});
        auto* label = labelRect->GetObject()->AddComponent<Text>();
        label->SetFont(GameFont());
        label->SetFontSize(64);
        label->SetAlignment(TextAlign::CENTER, TextVerticalAlign::MIDDLE);
        label->SetText("Play");

        UiImage* barBack = MakeImage("Progress", panel->GetObject(), {600, 60}, {-340, -330}, {1, 1});
        barBack->SetColor(Color::FromBytes(44, 62, 80));
        RectTransform* fillRect = MakeRect("Fill", barBack->GetObject(), {0, 0});
        fillRect->SetAnchors({0, 0}, {1, 1});
        auto* fill = fillRect->GetObject()->AddComponent<UiImage>();
        fill->SetColor(Color::FromBytes(60, 180, 90));
        fill->SetType(UiImage::Type::FILLED);
        fill->SetFillAmount(0.65f);

        UiImage* dial = MakeImage("Timer", panel->GetObject(), {200, 200}, {-540, -520}, {1, 1});
        dial->SetColor(Color::FromBytes(200, 50, 50));
        dial->SetType(UiImage::Type::FILLED);
        dial->SetFillMethod(UiImage::FillMethod::RADIAL_360);
        dial->SetFillOrigin(UiImage::FillOrigin::TOP);
        dial->SetFillAmount(0.3f);

        RectTransform* view = MakeRect("View", panel->GetObject(), {300, 200}, {-200, -520}, {1, 1});
        view->GetObject()->AddComponent<RectMask>();
        // Three times as tall as the view, so without the mask it would show 100 pixels above and
        // below it.
        UiImage* tall = MakeImage("Tall", view->GetObject(), {200, 600});
        tall->SetColor(Color::FromBytes(50, 90, 200));

        Object* bonus = Object::Create("Bonus");
        bonus->GetTransform().SetPosition({3.5f, -3.8f, 0});
        auto* world = bonus->AddComponent<WorldText>();
        world->SetFont(GameFont());
        // World units here, not canvas units as in the labels above.
        world->SetFontSize(0.6f);
        world->SetText("+20 sec");
        world->SetColor(Color::FromBytes(255, 230, 80));
        world->SetSortingLayerName("UI");

        StepFrames(1);
        Image frame;
        EXPECT_TRUE(Graphics::ReadPixels(frame));
        return frame;
    }

    static void ExpectPixel(const Image& frame, int x, int y, int r, int g, int b, const char* what) {
        // Alpha is read but not compared; each colour channel may be off by 3.
        uint8_t p[4];
        frame.GetPixel(x, y, p);
        EXPECT_NEAR(int(p[0]), r, 3) << what;
        EXPECT_NEAR(int(p[1]), g, 3) << what;
        EXPECT_NEAR(int(p[2]), b, 3) << what;
    }
};

TEST_F(UiScreenshotTest, PanelMatchesTheReferencePicture) {
    const Image frame = RenderPanel();
    // Stops the test if the read failed, before a pixel is fetched from a picture of another size.
    ASSERT_EQ(frame.Width(), 960);
    ASSERT_EQ(frame.Height(), 540);

    // Checks that hold whatever the reference says (pixels, rows from the top). The panel spans
    // x 55..905, y 35..505; its sliced border is 12 canvas units (6 pixels) whatever its size.
    ExpectPixel(frame, 20, 20, 70, 80, 90, "background");
    // The border covers x 55 to 61, so 60 is on it and 70 is past it.
    ExpectPixel(frame, 60, 270, 44, 62, 80, "panel border");
    ExpectPixel(frame, 70, 270, 243, 233, 210, "panel inside");
    // The bar spans x 585..885, y 185..215: filled to 65 %.
    ExpectPixel(frame, 585 + 190, 200, 60, 180, 90, "bar filled part");
    // 65 % of 300 pixels is 195, so the two probes lie 5 pixels on either side of the end of the
    // fill.
    ExpectPixel(frame, 585 + 200, 200, 44, 62, 80, "bar empty part");
    // The clipped view spans x 730..880, y 245..345; its content pokes out 100 above and below.
    ExpectPixel(frame, 805, 295, 50, 90, 200, "content inside the view");
    // This point and the next lie 5 pixels outside the view but within the tall image, so seeing
    // the panel's colour there shows that the mask cut it.
    ExpectPixel(frame, 805, 240, 243, 233, 210, "content clipped above the view");
    ExpectPixel(frame, 805, 350, 243, 233, 210, "content clipped below the view");
    // The dial (x 585..685, y 245..345) fills clockwise from the top: the upper right, not the
    // upper left.
    ExpectPixel(frame, 660, 270, 200, 50, 50, "dial filled");
    // The fill of 0.3 sweeps 108 degrees from the top. This point lies at 315 degrees clockwise,
    // the one before at 45.
    ExpectPixel(frame, 610, 270, 243, 233, 210, "dial empty");

    const std::string reference = stage::testing::TestData("ui/panel_960x540.png");
    // HOG_UPDATE_REFERENCES=1 writes a new reference (look at it before committing it).
    if (std::getenv("HOG_UPDATE_REFERENCES")) {
        ASSERT_TRUE(frame.SavePng(reference));
    }
    Image expected;
    std::string error;
    // A missing or unreadable reference ends the test here with the loader's message.
    ASSERT_TRUE(Image::LoadPng(reference, expected, &error)) << error;
    const Image::Difference d = Image::Compare(frame, expected, 3);
    // Glyph edges may differ by a hair between font library builds; nothing else may.
    EXPECT_LE(d.pixelsOverTolerance, 960 * 540 / 1000) << "largest channel difference " << d.maxChannelDelta;
    if (d.pixelsOverTolerance > 0) {
        const auto actual = std::filesystem::temp_directory_path() / "hog-ui-panel-actual.png";
        frame.SavePng(actual.string());
        ADD_FAILURE_AT(__FILE__, __LINE__) << "differs from the reference; this run's picture: " << actual;
    }
}
