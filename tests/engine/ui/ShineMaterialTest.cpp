/*
 * Checks the shine material, a bright band that crosses a picture as its position goes from 0 to
 * 1. The first tests load the material from content and examine the strips it computes, with
 * nothing drawn. The last one renders a picture on a headless backend and compares pixels read
 * back before, during and after the material is set.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UiFixture.h"
#include "engine/assets/ContentLoader.h"
#include "engine/assets/ContentReport.h"
#include "engine/backend/Backend.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/ShineMaterial.h"

using namespace stage;
using stage::testing::UiFixture;

namespace {

// The members are spliced in behind the type, so a non-empty string must begin with a comma. The
// result is null if loading fails or yields another type, hence each caller asserts it before use.
std::shared_ptr<ShineMaterial> Material(const std::string& members = "") {
    ContentReport report;
    auto asset = ContentLoader::LoadDataAsset("shine", "{\"type\": \"ShineMaterial\"" + members + "}", report,
                                              "Materials/Shine", "Shine");
    // An EXPECT, since a fatal assertion cannot be used in a function that returns a value.
    EXPECT_FALSE(report.HasErrors());
    return std::dynamic_pointer_cast<ShineMaterial>(asset);
}

}  // namespace

TEST(ShineMaterial, TheBandEntersAtZeroCrossesTheMiddleAndLeavesAtOne) {
    const auto shine = Material(", \"width\": 0.4, \"intensity\": 1");
    ASSERT_TRUE(shine);
    struct Case {
        float pos;
        bool visible;
        float centre;
    };
    // The centre runs from -width/2 to 1 + width/2, here -0.2 to 1.2, so at both ends the band
    // lies just outside the picture. The centre given in the invisible rows is not compared.
    const Case cases[] = {
        {0.0f, false, 0}, {0.5f, true, 0.5f}, {1.0f, false, 0},
        {0.25f, true, 0.15f},  // -0.2 + 0.25 * 1.4
        {-3.0f, false, 0},     // outside 0..1 reads as the nearest end
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(shine->SetFloat(ShineMaterial::POSITION, c.pos));
        const auto strips = shine->Strips();
        EXPECT_EQ(!strips.empty(), c.visible) << c.pos;
        if (strips.empty()) continue;
        // The strips nest around the band's centre, the innermost last, all inside the picture.
        const auto& core = strips.back();
        // Only the innermost strip is measured, as clipping shifts the middle of a wider one. At
        // 0.25 the band would span -0.05..0.35, and cut at 0 its middle would be 0.175 instead of
        // 0.15.
        EXPECT_NEAR((core.from + core.to) / 2, c.centre, 1e-4f) << c.pos;
        for (const auto& s : strips) {
            EXPECT_GE(s.from, 0.0f);
            EXPECT_LE(s.to, 1.0f);
            EXPECT_GT(s.alpha, 0.0f);
        }
    }
}

TEST(ShineMaterial, OnlyItsPositionCanBeSet) {
    const auto shine = Material();
    ASSERT_TRUE(shine);
    EXPECT_FALSE(shine->SetFloat("_Color", 1));
    EXPECT_EQ(shine->GetFloat("_Color"), 0);
    EXPECT_TRUE(shine->SetFloat("_Pos", 0.7f));
    EXPECT_FLOAT_EQ(shine->GetFloat("_Pos"), 0.7f);
}

class ShineMaterialRenderTest : public UiFixture {};

// A grey picture with the band at the middle: the middle is brighter, the edges as they were,
// and the picture's transparent pixels stay transparent (the band adds the picture's own pixels).
TEST_F(ShineMaterialRenderTest, TheBandBrightensOnlyThePictureUnderIt) {
    ASSERT_TRUE(Backend::Start({BackendOptions::Kind::HEADLESS, 400, 200}));
    Camera* camera = MakeCamera();
    // Black, so that any band drawn over the transparent half would show up as red above 0.
    camera->SetBackgroundColor(Color::FromBytes(0, 0, 0));
    Canvas* canvas = MakeCanvas("Hud");
    Image pixels(40, 20);
    const uint8_t grey[4] = {100, 100, 100, 255}, clear[4] = {0, 0, 0, 0};
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) pixels.SetPixel(x, y, y < 10 ? grey : clear);
    }
    UiImage* image = MakeImage("Timer", canvas->GetObject(), {1600, 800});
    image->SetSprite(Sprite::FromTexture(Texture::FromImage(pixels, "timer")));
    const auto shine = Material(", \"width\": 0.3, \"intensity\": 0.8");
    ASSERT_TRUE(shine);
    // The centre is -0.15 + 0.5 * 1.3 = 0.5, so the band covers 0.35..0.65 of the picture's width.
    shine->SetFloat(ShineMaterial::POSITION, 0.5f);

    // Steps a frame first so that the latest material change is in the pixels read.
    auto grab = [&] {
        StepFrames(1);
        Image frame;
        EXPECT_TRUE(Graphics::ReadPixels(frame));
        return frame;
    };
    // The picture is grey, so one channel is enough to tell its brightness.
    auto red = [](const Image& frame, int x, int y) {
        uint8_t p[4];
        frame.GetPixel(x, y, p);
        return int(p[0]);
    };
    const Image plain = grab();
    image->SetMaterial(shine);
    const Image shone = grab();
    image->SetMaterial(nullptr);
    // Taken with the material off again, to show that it left the picture's own pixels unchanged.
    const Image after = grab();

    // Rows from the top: the grey half of the picture is the upper half of the screen.
    EXPECT_NEAR(red(plain, 200, 50), 100, 3);
    EXPECT_GT(red(shone, 200, 50), 100 + 50) << "the band's core";
    EXPECT_NEAR(red(shone, 60, 50), 100, 3) << "left of the band";
    EXPECT_NEAR(red(shone, 340, 50), 100, 3) << "right of the band";
    EXPECT_NEAR(red(shone, 200, 150), 0, 3) << "the transparent half gets no band";
    EXPECT_NEAR(red(after, 200, 50), 100, 3) << "the material removed, the picture is as before";
}
