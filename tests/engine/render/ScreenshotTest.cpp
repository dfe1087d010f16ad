#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "RenderFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"

using namespace stage;
using stage::testing::RenderFixture;

namespace {

std::string ReferencePath() {
    // CTest names the source folder; run by hand, the folder is found from this file.
    const char* source = std::getenv("HOG_SOURCE_DIR");
    const std::filesystem::path root =
        source ? std::filesystem::path(source) : std::filesystem::path(__FILE__).parent_path() / "../../..";
    return (root / "tests/data/render/sprites_160x120.png").string();
}

}  // namespace

class ScreenshotTest : public RenderFixture {
protected:
    // A few sprites that exercise tint, alpha, rotation, flips, layers and two textures.
    Image RenderScene() {
        EXPECT_TRUE(Backend::Start({BackendOptions::Kind::HEADLESS, 160, 120}));
        const uint8_t white[4] = {255, 255, 255, 255};
        const uint8_t yellow[4] = {255, 220, 0, 255};
        const uint8_t blue[4] = {40, 90, 255, 255};
        Camera* camera = MakeCamera({0, 0, -10}, 1.2f);
        camera->SetBackgroundColor(Color::FromBytes(30, 30, 40));
        // 40 pixels at 40 per unit: one unit, which is 50 pixels on this 120-pixel-high screen.
        auto marked = Sprite::FromTexture(MakeTexture(40, 40, white, yellow, "marked"), 40);
        auto plain = Sprite::FromTexture(MakeTexture(20, 20, blue, nullptr, "plain"), 20);

        MakeSprite("red", marked, {-0.8f, 0.3f, 0})->SetColor(Color(1, 0.2f, 0.2f));
        SpriteRenderer* flipped = MakeSprite("flipped", marked, {0.8f, 0.3f, 0});
        flipped->SetFlipX(true);
        SpriteRenderer* turned = MakeSprite("turned", plain, {0, -0.4f, 0}, "canvas", 0);
        turned->GetTransform().SetRotation(45);
        turned->SetAlpha(0.6f);
        MakeSprite("under", marked, {0, -0.5f, 0}, "Default", -1)->SetColor(Color(0.2f, 1, 0.3f));
        StepFrames(1);
        Image frame;
        EXPECT_TRUE(Graphics::ReadPixels(frame));
        Backend::Stop();
        return frame;
    }

    // Spot checks that hold whatever the reference says: the background at a corner, the marker
    // of the plain sprite at its top-left, the flipped one's at its top-right.
    static void ExpectMarkersWhereTheyBelong(const Image& frame) {
        uint8_t p[4];
        frame.GetPixel(2, 2, p);
        EXPECT_EQ(int(p[0]), 30);
        EXPECT_EQ(int(p[2]), 40);
        // "red" spans x 15..65, y 20..70 (rows from the top); its marker quarter is x 15..40, y 20..45.
        frame.GetPixel(20, 25, p);
        EXPECT_GT(p[0], 200);
        EXPECT_GT(p[1], 30);
        EXPECT_LT(p[1], 60);
        EXPECT_LT(p[2], 10) << "yellow marker tinted by (1, 0.2, 0.2)";
        frame.GetPixel(60, 25, p);
        EXPECT_GT(p[0], 200);
        EXPECT_GT(p[2], 40) << "white tinted by (1, 0.2, 0.2)";
        // "flipped" spans x 95..145: the marker is on the right.
        frame.GetPixel(140, 25, p);
        EXPECT_GT(p[1], 200) << "marker yellow";
        EXPECT_LT(p[2], 30);
        frame.GetPixel(100, 25, p);
        EXPECT_GT(p[2], 200) << "plain white";

    }
};

TEST_F(ScreenshotTest, HeadlessFrameMatchesTheReferencePicture) {
    const Image frame = RenderScene();
    ASSERT_EQ(frame.Width(), 160);
    ASSERT_EQ(frame.Height(), 120);

    ExpectMarkersWhereTheyBelong(frame);

    const std::string reference = ReferencePath();
    // HOG_UPDATE_REFERENCES=1 writes a new reference (look at it before committing it).
    if (std::getenv("HOG_UPDATE_REFERENCES")) {
        ASSERT_TRUE(frame.SavePng(reference));
    }
    Image expected;
    std::string error;
    ASSERT_TRUE(Image::LoadPng(reference, expected, &error)) << error;
    const Image::Difference d = Image::Compare(frame, expected, 3);
    EXPECT_EQ(d.pixelsOverTolerance, 0) << "largest channel difference " << d.maxChannelDelta;
}

TEST_F(ScreenshotTest, CopiesAndTrianglesDrawTheSamePicture) {
    const Image copies = RenderScene();
    FrameLoop::ResetForTests();
    Input::Install();
    Graphics::SetCopiesOnSoftware(false);
    const Image triangles = RenderScene();
    Graphics::SetCopiesOnSoftware(true);
    ExpectMarkersWhereTheyBelong(triangles);
    // Edge pixels round differently (most along the turned square); the rest must agree.
    const Image::Difference d = Image::Compare(copies, triangles, 8);
    EXPECT_LT(d.pixelsOverTolerance, 160 * 120 / 20) << "largest channel difference " << d.maxChannelDelta;
}

TEST_F(ScreenshotTest, SameFrameGivesTheSameBytesEveryRun) {
    const std::vector<uint8_t> first = RenderScene().EncodePng();
    FrameLoop::ResetForTests();
    Input::Install();
    const std::vector<uint8_t> second = RenderScene().EncodePng();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

TEST_F(ScreenshotTest, RequestedScreenshotIsWrittenAfterTheFrameIsDrawn) {
    ASSERT_TRUE(Backend::Start({BackendOptions::Kind::HEADLESS, 32, 24}));
    Camera* camera = MakeCamera();
    camera->SetBackgroundColor(Color::FromBytes(0, 128, 255));
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "hog-render-shot.png";
    std::filesystem::remove(path);
    Backend::RequestScreenshot(path.string());
    StepFrames(1);
    Image shot;
    ASSERT_TRUE(Image::LoadPng(path.string(), shot));
    uint8_t p[4];
    shot.GetPixel(16, 12, p);
    EXPECT_EQ(int(p[0]), 0);
    EXPECT_EQ(int(p[1]), 128);
    EXPECT_EQ(int(p[2]), 255);
    std::filesystem::remove(path);
}
