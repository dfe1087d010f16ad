/*
 * Checks reading a sprite atlas from a JSON description and its PNG page, and the PNG round trip
 * such a page depends on. The fixture gives each atlas test an emptied folder, where it writes
 * files to load by path; Parse is instead handed JSON text and a ready texture. A bad frame is
 * dropped or falls back to defaults on its own, while a bad file yields null. The image test runs
 * without the fixture and stays in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"

using namespace stage;
using stage::testing::RenderFixture;

class SpriteAtlasTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Seed and test name keep the tests of one run apart. The same path can come back in a
        // later run, so leftovers are removed before the folder is made.
        folder = std::filesystem::temp_directory_path() /
                 ("atlas-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        RenderFixture::TearDown();
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it.
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    std::filesystem::path folder;
};

TEST_F(SpriteAtlasTest, LoadsFramesWithRectPivotAndPixelsPerUnit) {
    const uint8_t grey[4] = {128, 128, 128, 255};
    Image page(256, 128);
    page.Fill(grey);
    ASSERT_TRUE(page.SavePng((folder / "objects_0.png").string()));
    Write("objects_0.json", R"({"texture":"objects_0.png","width":256,"height":128,"frames":{
        "key":{"rect":[0,0,100,50],"pivot":[0.5,0.5],"pixelsPerUnit":100,"sourceSize":[100,50]},
        "lamp":{"rect":[100,0,64,128],"pivot":[0.5,0],"pixelsPerUnit":64,"sourceSize":[64,128]}}})");

    auto atlas = SpriteAtlas::Load((folder / "objects_0.json").string());
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->Keys(), (std::vector<std::string>{"key", "lamp"}));
    auto lamp = atlas->Find("lamp");
    ASSERT_TRUE(lamp);
    // The rect divided by pixels per unit: 64 / 64 = 1 wide, 128 / 64 = 2 high.
    EXPECT_EQ(lamp->GetSize(), Vec2(1, 2));
    // With pivot y at 0 the sprite spans 0 to 2 above its origin, hence a centre at 1.
    EXPECT_EQ(lamp->GetBounds().Center(), Vec3(0, 1, 0)) << "pivot at the bottom centre";
    EXPECT_EQ(lamp->GetTexture(), atlas->GetTexture());
    EXPECT_EQ(atlas->Find("key")->GetSize(), Vec2(1, 0.5f));
    EXPECT_EQ(atlas->Find("missing"), nullptr);
}

TEST_F(SpriteAtlasTest, SkipsBadFramesAndRefusesBadFiles) {
    LogCapture log;
    const uint8_t grey[4] = {128, 128, 128, 255};
    auto texture = MakeTexture(64, 64, grey);
    // "outside" ends at 40 + 32 = 72 on a 64-pixel page, "empty" has no width, and "noRect" and
    // "text" lack a usable rect: these four are dropped. The two with a bad pivot or scale have a
    // good rect, so they stay and take the defaults checked below.
    auto atlas = SpriteAtlas::Parse(R"({"frames":{
        "good":{"rect":[0,0,32,32]},
        "outside":{"rect":[40,40,32,32]},
        "empty":{"rect":[0,0,0,10]},
        "noRect":{"pivot":[0,0]},
        "text":{"rect":"0,0,8,8"},
        "badPpu":{"rect":[0,0,8,8],"pixelsPerUnit":-3},
        "badPivot":{"rect":[0,0,8,8],"pivot":[1]}}})", texture, "test");
    ASSERT_TRUE(atlas);
    // Keys come back sorted by name, not in the order of the JSON.
    EXPECT_EQ(atlas->Keys(), (std::vector<std::string>{"badPivot", "badPpu", "good"}));
    EXPECT_FLOAT_EQ(atlas->Find("badPpu")->GetPixelsPerUnit(), 100);
    EXPECT_EQ(atlas->Find("badPivot")->GetPivot(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(log.Contains("RENDER", "outside"));

    EXPECT_EQ(SpriteAtlas::Parse("not json", texture, "test"), nullptr);
    EXPECT_EQ(SpriteAtlas::Parse(R"({"frames":[]})", texture, "test"), nullptr);
    EXPECT_EQ(SpriteAtlas::Load((folder / "absent.json").string()), nullptr);
    Write("escape.json", R"({"texture":"../secret.png","frames":{}})");
    EXPECT_EQ(SpriteAtlas::Load((folder / "escape.json").string()), nullptr);
    Write("nopage.json", R"({"texture":"nothere.png","frames":{}})");
    EXPECT_EQ(SpriteAtlas::Load((folder / "nopage.json").string()), nullptr);
    // Here the page exists but does not decode, unlike the missing one above.
    Write("corrupt.png", "not a picture");
    Write("corrupt.json", R"({"texture":"corrupt.png","frames":{}})");
    EXPECT_EQ(SpriteAtlas::Load((folder / "corrupt.json").string()), nullptr);
}

TEST(ImagePng, EncodesAndDecodesTheSamePixelsAndRejectsDamage) {
    Image image(5, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Channels differ from each other and alpha varies, so swapped channels or axes would
            // show: pixel (4, 2) is 200, 160, 80, 251.
            const uint8_t p[4] = {uint8_t(x * 50), uint8_t(y * 80), uint8_t(x * y * 10), uint8_t(255 - x)};
            image.SetPixel(x, y, p);
        }
    }
    const std::vector<uint8_t> bytes = image.EncodePng();
    EXPECT_EQ(bytes, image.EncodePng());
    Image back;
    ASSERT_TRUE(Image::DecodePng(bytes, back));
    EXPECT_EQ(back.Pixels(), image.Pixels());

    // Half the bytes still begin with a PNG signature, so the decoder has to notice the missing
    // end; the three bytes below are too short even for the signature.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(bytes.size() / 2));
    std::string error;
    EXPECT_FALSE(Image::DecodePng(cut, back, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Image::DecodePng({1, 2, 3}, back));
}
