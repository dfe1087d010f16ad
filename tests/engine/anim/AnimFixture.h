#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/Texture.h"
#include "support/TemporaryFolder.h"
#include "tests/engine/render/RenderFixture.h"

namespace stage::testing {

// A clean world whose resources come from a fresh temporary folder the test writes into;
// sprites are whole "<path>.png" pictures there, at 100 pixels per unit.
class AnimFixture : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Resources::Reset();
        Resources::SetRoots({_folder.Path()});
        SpriteLibrary::Reset();
    }
    void TearDown() override {
        RenderFixture::TearDown();
        Resources::Reset();
        SpriteLibrary::Reset();
    }

    void WriteResource(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = std::filesystem::path(_folder.Path()) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A square picture of one colour, `pixels` on a side.
    void WriteSquare(const std::string& resourcePath, const uint8_t rgba[4], int pixels) {
        Image image(pixels, pixels);
        image.Fill(rgba);
        const std::filesystem::path path = std::filesystem::path(_folder.Path()) / (resourcePath + ".png");
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(image.SavePng(path.string()));
    }

private:
    TemporaryFolder _folder;
};

}  // namespace stage::testing
