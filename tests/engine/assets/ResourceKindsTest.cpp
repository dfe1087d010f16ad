/*
 * Loads sprites, audio clips, fonts and templates by path through Resources, and checks what
 * arrives. The fixture points the roots at test data and at the generated output, and clears the
 * shared state of Resources and SpriteLibrary around each test. Sprites depend on the chosen set
 * as well as on the path, so tests that switch sets must also drop the cache. The last test mounts
 * a packed file as a further source and takes it away again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/pack/PackedFile.h"
#include "engine/assets/pack/PackedFileProvider.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/FontLibrary.h"
#include "support/EngineFixture.h"
#include "support/SourceDir.h"
#include "tests/engine/assets/TestArchive.h"

using namespace stage;

namespace {

// HOG_BINARY_DIR is a macro set by the build, so these resources must have been generated before
// the tests run.
std::filesystem::path Generated() { return std::filesystem::path(HOG_BINARY_DIR) / "generated/resources"; }

}  // namespace

// Sprites, clips and fonts by path, from the pipeline's output and from packed files.
class ResourceKinds : public stage::testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Resources::Reset();
        SpriteLibrary::Reset();
        // Comes after both resets, so that the roots are set on a cleared state.
        Resources::SetRoots({stage::testing::TestData("resources/kinds"), Generated()});
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // The chosen set is static and would outlast the test; a test that switched to HALF must
        // not pass that on to the next one.
        SpriteLibrary::UseSet(SpriteLibrary::Set::FULL);
        SpriteLibrary::Reset();
        Resources::Reset();
    }
};

// A screen takes the smallest set with at least its lines, and the full set when the one it
// would take is not installed.
TEST_F(ResourceKinds, TheScreensHeightChoosesTheSmallestSetThatCoversIt) {
    // 540 and 541 mark the border: 540 lines still fit the half set, and one more needs the full
    // one. 2160 is above both and gets the largest there is, while a height of 0 takes the
    // smallest.
    const struct {
        int height;
        SpriteLibrary::Set set;
    } cases[] = {{180, SpriteLibrary::Set::HALF},  {540, SpriteLibrary::Set::HALF},  {541, SpriteLibrary::Set::FULL},
                 {720, SpriteLibrary::Set::FULL},  {1080, SpriteLibrary::Set::FULL}, {2160, SpriteLibrary::Set::FULL},
                 {0, SpriteLibrary::Set::HALF}};
    for (const auto& c : cases) EXPECT_EQ(SpriteLibrary::SetForScreen(c.height), c.set) << c.height << " lines";

    // With the generated root gone, 360 lines would call for the half set, but its pages cannot be
    // found and FULL is the answer.
    Resources::SetRoots({stage::testing::TestData("resources/kinds")});
    EXPECT_EQ(SpriteLibrary::SetForScreen(360), SpriteLibrary::Set::FULL) << "no half pages installed";
}

TEST_F(ResourceKinds, AtlasFramesResolveByNameAtBothResolutions) {
    auto full = Resources::Load<Sprite>("old_key");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->GetPixelsPerUnit(), 100);
    EXPECT_TRUE(Resources::Exists(typeid(Sprite), "old_key"));
    // Compares pointers, so the second load must return the same object and not an equal copy.
    EXPECT_EQ(Resources::Load<Sprite>("old_key"), full) << "cached";

    SpriteLibrary::UseSet(SpriteLibrary::Set::HALF);
    // Without this the cache could still hand back the full sprite under the same name.
    Resources::ReleaseAll();
    auto half = Resources::Load<Sprite>("old_key");
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->GetPixelsPerUnit(), 50);
    // Half the pixels at half the pixels per unit give the same size. The tolerance covers
    // rounding: a frame 201 pixels wide is 2.01 units, and its half of 101 pixels at 50 per unit
    // is 2.02.
    EXPECT_NEAR(half->GetSize().x, full->GetSize().x, 0.03f) << "same size in the world";

    LogCapture log;
    EXPECT_EQ(Resources::Load<Sprite>("no_such_picture"), nullptr);
    EXPECT_FALSE(Resources::Exists(typeid(Sprite), "no_such_picture"));
    EXPECT_TRUE(log.Contains("RESOURCES", "no_such_picture"));
    // old_key itself exists, but a path that climbs out of the root must still give nothing.
    EXPECT_EQ(Resources::Load<Sprite>("../old_key"), nullptr);
}

TEST_F(ResourceKinds, ClipsAndFontsResolveByPath) {
    auto clip = Resources::Load<AudioClip>("sounds/sfx/collect");
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->Length(), 0.05f);
    auto font = FontLibrary::Default();
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->regular, nullptr);
    EXPECT_TRUE(font->FaceFor(U'の', false, false).face->HasGlyph(U'の')) << "kana through the fallback";
    EXPECT_TRUE(font->FaceFor(U'ж', true, false).face->HasGlyph(U'ж'));
}

TEST_F(ResourceKinds, EngineComponentsLoadFromContentWithTheirAssets) {
    // One template brings in several components, each with settings or assets of its own, so the
    // checks below show that their fields were filled from content.
    Object* key = Resources::Instantiate("Templates/Key");
    ASSERT_NE(key, nullptr);
    auto* renderer = key->GetComponent<SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->GetSprite(), nullptr);
    EXPECT_EQ(renderer->GetSortingOrder(), 3);
    EXPECT_EQ(key->GetComponent<BoxCollider2D>()->GetSize(), Vec2(2, 1)) << "an authored size is kept";
    auto* sound = key->GetComponent<AudioSource>();
    ASSERT_NE(sound->GetClip(), nullptr);
    EXPECT_EQ(sound->GetVolume(), 0.5f);
    auto* sparks = key->GetComponent<ParticleSystem>();
    EXPECT_EQ(sparks->bursts.size(), 1u);
    EXPECT_EQ(sparks->shape, ParticleSystem::Shape::CIRCLE);
    // Reading the field back gives the path the sprite was loaded by, as a quoted JSON string, and
    // not the picture's data. The lifetime range comes back as an array of two numbers.
    EXPECT_EQ(TypeRegistry::ReadFieldJson(*key, "SpriteRenderer.sprite").value_or(""), "\"old_key\"");
    EXPECT_EQ(TypeRegistry::ReadFieldJson(*key, "ParticleSystem.startLifetime").value_or(""), "[0.5,1.0]");
}

TEST_F(ResourceKinds, PackedFilesServeTemplatesAndSpritesAndMayBeReleased) {
    // Names the sprite without folder root or extension: "Art/stamp" has to lead to
    // resources/Art/stamp.png in the same archive.
    const std::string templ = R"({"name": "Chapter_3", "components": [{"type": "SpriteRenderer", "sprite": "Art/stamp"}]})";
    // A 2x1 picture inside the packed file.
    Image picture(2, 1);
    const uint8_t red[4] = {255, 0, 0, 255};
    picture.Fill(red);
    const auto png = picture.EncodePng();
    TestArchive archive;
    archive.Name("Chapter_3")
        .Add("resources/Chapter_3.template.json", templ)
        .Add("resources/Art/stamp.png", std::string(png.begin(), png.end()));
    std::string error;
    auto file = PackedFile::OpenBytes(archive.Bytes(), &error);
    ASSERT_NE(file, nullptr) << error;
    // The provider shares ownership of the file, and the returned number is what Unmount needs
    // later.
    const int mount = Resources::Mount(std::make_shared<PackedFileProvider>(file));
    Object* chapter = Resources::Instantiate("Chapter_3");
    ASSERT_NE(chapter, nullptr);
    EXPECT_NE(Resources::Instantiate("chapter_3"), nullptr) << "letter case may differ";

    auto* renderer = chapter->GetComponent<SpriteRenderer>();
    ASSERT_NE(renderer->GetSprite(), nullptr);
    // Three holds are given up in turn: the mount, the cached resources and the local pointer. The
    // sprite in the renderer must not depend on any of them.
    Resources::Unmount(mount);
    Resources::ReleaseAll();
    file.reset();
    ASSERT_NE(renderer->GetSprite(), nullptr) << "what was made from a released file stays";
    // The packed picture was 2 pixels wide, so this shows that the texture is still the one from
    // the archive.
    EXPECT_EQ(renderer->GetSprite()->GetTexture()->Width(), 2);
    LogCapture log;
    // The same call worked while the file was mounted; now no source has the template, and the
    // result is null.
    EXPECT_EQ(Resources::Instantiate("Chapter_3"), nullptr);
}
