/*
 * Builds compressed texture pages in memory and checks that the texture loader shows them exactly
 * as it shows the same picture loaded from PNG, and refuses broken ones with a message. A page is
 * a 16-byte header (8 bytes of magic, then width and height) followed by zstd data holding blue,
 * green, red, alpha pixels. Test pictures are packed by one helper, loaded as textures, drawn to a
 * headless screen and read back for comparison at zero tolerance. Drawing goes through the shared
 * renderer, so a backend must be started first. One test reads pages built on disk instead and
 * compares their decoded bytes with the PNG beside them.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <zstd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "RenderFixture.h"
#include "engine/render/Graphics.h"

using namespace stage;
using stage::testing::RenderFixture;

namespace {

// A file that can't be opened gives an empty vector, not an error, so the caller's own checks have
// to catch it.
std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fast page as the atlas step writes it: header, then blue, green, red, alpha in one frame.
std::vector<uint8_t> FastPage(const Image& image) {
    std::vector<uint8_t> bgra(image.Pixels().size());
    // Red and blue trade places while green and alpha stay: the pixel 9, 5, 0, 255 is stored as 0,
    // 5, 9, 255.
    for (size_t i = 0; i + 3 < bgra.size(); i += 4) {
        bgra[i] = image.Pixels()[i + 2];
        bgra[i + 1] = image.Pixels()[i + 1];
        bgra[i + 2] = image.Pixels()[i];
        bgra[i + 3] = image.Pixels()[i + 3];
    }
    std::vector<uint8_t> out = {'H', 'O', 'G', 'Z', 'P', 'X', '1', 0};
    for (uint32_t v : {uint32_t(image.Width()), uint32_t(image.Height())}) {
        // Lowest byte first whatever the machine's byte order: a width of 24 becomes 24, 0, 0, 0.
        // Width lands at bytes 8 to 11 and height at 12 to 15, the offsets the damage cases below
        // overwrite.
        for (int b = 0; b < 4; ++b) out.push_back(uint8_t(v >> (8 * b)));
    }
    // The bound is the worst case for this input size, so the output always has room; only the
    // first n bytes are real and get appended.
    std::vector<uint8_t> packed(ZSTD_compressBound(bgra.size()));
    const size_t n = ZSTD_compress(packed.data(), packed.size(), bgra.data(), bgra.size(), 3);
    out.insert(out.end(), packed.begin(), packed.begin() + long(n));
    return out;
}

Image Pattern(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Red follows the column and green the row, so swapped channels or shifted rows change
            // the picture. The left half is opaque; on the right alpha grows by 20 a row and wraps
            // past 255, so row 12 has 240 and row 13 has 4.
            const uint8_t p[4] = {uint8_t(x * 9), uint8_t(y * 5), uint8_t(x ^ y), uint8_t(x < w / 2 ? 255 : y * 20)};
            image.SetPixel(x, y, p);
        }
    }
    return image;
}

// What a texture shows: drawn at its size on a cleared screen of its size.
Image Shown(const std::shared_ptr<Texture>& texture) {
    SDL_Renderer* renderer = Graphics::GetRenderer();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Texture* t = texture ? texture->GetSdlTexture() : nullptr;
    // Null rectangles stretch the texture over the whole target, so pixels map one to one only
    // when the screen was started at the picture's size. With no texture the result is the plain
    // black screen.
    if (t) SDL_RenderCopy(renderer, t, nullptr, nullptr);
    Image out;
    Graphics::ReadPixels(out);
    return out;
}

}  // namespace

class FastPageTest : public RenderFixture {};

TEST_F(FastPageTest, AFastPageShowsTheSamePixelsAsThePictureItWasMadeFrom) {
    ASSERT_TRUE(Backend::Start({BackendOptions::Kind::HEADLESS, 24, 16}));
    const Image image = Pattern(24, 16);
    const std::vector<uint8_t> png = image.EncodePng();
    // The pattern has translucent pixels, so the opaque pass also checks that both loaders treat
    // their alpha alike when told to ignore transparency.
    for (bool opaque : {false, true}) {
        auto fast = Texture::FromFastPage(FastPage(image), "fast", opaque);
        auto slow = Texture::FromPng(png, "png", opaque);
        ASSERT_TRUE(fast && slow);
        EXPECT_EQ(fast->Width(), 24);
        EXPECT_EQ(fast->Height(), 16);
        EXPECT_EQ(fast->IsOpaque(), opaque);
        EXPECT_EQ(Image::Compare(Shown(fast), Shown(slow), 0).pixelsOverTolerance, 0) << "opaque " << opaque;
    }
}

TEST_F(FastPageTest, DamagedFastPagesAreRefusedWithAReason) {
    const std::vector<uint8_t> good = FastPage(Pattern(8, 4));
    // Each case damages its own copy, so one change never carries over into the next.
    auto with = [&](auto change) {
        std::vector<uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    // Bytes 8 to 11 are the width and 15 is the top byte of the height, so 0x7f there asks for
    // over two billion rows. A width of 9 claims 9 * 4 * 4 = 144 bytes where the frame holds 128.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"another format", with([](auto& b) { b[0] = 'X'; })},
        {"zero width", with([](auto& b) { b[8] = b[9] = b[10] = b[11] = 0; })},
        {"huge height", with([](auto& b) { b[15] = 0x7f; })},
        {"size unlike the pixels", with([](auto& b) { b[8] = 9; })},
        {"cut short", with([](auto& b) { b.resize(b.size() - 5); })},
        {"header only", with([](auto& b) { b.resize(16); })},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so a message left by an earlier one can't satisfy the
        // check.
        std::string error;
        EXPECT_EQ(Texture::FromFastPage(c.bytes, "damaged", false, &error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST_F(FastPageTest, EveryPageTheAtlasStepWroteHoldsItsPngsPixels) {
    const std::filesystem::path atlases = std::filesystem::path(HOG_BINARY_DIR) / "generated/resources/atlases";
    // A build without atlases skips the test, but a folder that exists and holds no pages fails at
    // the count below.
    if (!std::filesystem::exists(atlases)) GTEST_SKIP() << "no atlases built";
    int pages = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(atlases)) {
        if (entry.path().extension() != ".zpx") continue;
        const std::filesystem::path png = std::filesystem::path(entry.path()).replace_extension(".png");
        Image expected;
        ASSERT_TRUE(Image::LoadPng(png.string(), expected)) << png;
        auto fast = Texture::FromFastPage(ReadAll(entry.path()), entry.path().string(), false);
        ASSERT_TRUE(fast) << entry.path();
        ASSERT_EQ(fast->Width(), expected.Width());
        ASSERT_EQ(fast->Height(), expected.Height());
        // Back to RGBA through SDL's own conversion of the decoded picture.
        ASSERT_TRUE(Backend::Start({BackendOptions::Kind::HEADLESS, 4, 4}));
        const std::vector<uint8_t> bytes = ReadAll(entry.path());
        std::vector<uint8_t> rgba(expected.Pixels().size());
        std::vector<uint8_t> raw(rgba.size());
        // ZSTD_decompress runs through frames laid end to end, so pages in one frame or several
        // both work. Its error codes are huge size_t values, so comparing with the full size
        // catches a failure as well as too few bytes.
        ASSERT_EQ(ZSTD_decompress(raw.data(), raw.size(), bytes.data() + 16, bytes.size() - 16), raw.size());
        // ARGB8888 names a packed 32-bit value, which lies in memory as blue, green, red, alpha on
        // a little-endian machine; RGBA32 means red first in memory on any machine, the order
        // Image keeps.
        ASSERT_EQ(SDL_ConvertPixels(expected.Width(), expected.Height(), SDL_PIXELFORMAT_ARGB8888, raw.data(),
                                    expected.Width() * 4, SDL_PIXELFORMAT_RGBA32, rgba.data(), expected.Width() * 4),
                  0);
        EXPECT_TRUE(rgba == expected.Pixels()) << entry.path();
        Backend::Stop();
        ++pages;
    }
    EXPECT_GT(pages, 0);
}

TEST_F(FastPageTest, APageInBandsOfRowsShowsTheSamePixelsAndABandOutOfPlaceIsRefused) {
    ASSERT_TRUE(Backend::Start({BackendOptions::Kind::HEADLESS, 24, 16}));
    const Image image = Pattern(24, 16);
    const std::vector<uint8_t> whole = FastPage(image);
    // The same pixels as one frame per band of rows (the atlas step's bands, here of 3 rows: the
    // last band shorter), decoded side by side.
    auto banded = [&](std::vector<int> rows) {
        std::vector<uint8_t> raw(size_t(24) * 16 * 4);
        ZSTD_decompress(raw.data(), raw.size(), whole.data() + 16, whole.size() - 16);
        // The header is copied unchanged, so the page still claims 24 by 16 whatever rows the
        // bands add up to.
        std::vector<uint8_t> out(whole.begin(), whole.begin() + 16);
        size_t at = 0;
        for (int r : rows) {
            // A row is 24 * 4 = 96 bytes, so a band of 3 rows is 288. Each band becomes a complete
            // frame of its own, with no table of bands in the page.
            const size_t n = size_t(r) * 24 * 4;
            std::vector<uint8_t> packed(ZSTD_compressBound(n));
            const size_t got = ZSTD_compress(packed.data(), packed.size(), raw.data() + at, n, 3);
            out.insert(out.end(), packed.begin(), packed.begin() + long(got));
            at += n;
        }
        return out;
    };
    for (bool opaque : {false, true}) {
        auto one = Texture::FromFastPage(whole, "whole", opaque);
        // Five bands of 3 rows and one of 1 make the 16 rows of the header.
        auto bands = Texture::FromFastPage(banded({3, 3, 3, 3, 3, 1}), "bands", opaque);
        ASSERT_TRUE(one && bands);
        EXPECT_EQ(Image::Compare(Shown(one), Shown(bands), 0).pixelsOverTolerance, 0) << "opaque " << opaque;
    }
    const struct {
        const char* name;
        std::vector<int> rows;
    } refused[] = {
        {"a row short", {3, 3, 3, 3, 3}},
        {"a row over", {3, 3, 3, 3, 3, 2}},
        {"a band past the page", {8, 8, 8}},
    };
    for (const auto& c : refused) {
        std::string error;
        EXPECT_EQ(Texture::FromFastPage(banded(c.rows), "refused", false, &error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    {
        // Half a row in a band: not whole rows.
        std::vector<uint8_t> raw(size_t(24) * 16 * 4, 9);
        std::vector<uint8_t> out(whole.begin(), whole.begin() + 16);
        // 48 bytes are half a row and the remaining 1488 are fifteen and a half. Together they
        // give exactly the 1536 bytes of the page, so a check of the total alone would let this
        // through.
        for (size_t n : {size_t(48), raw.size() - 48}) {
            std::vector<uint8_t> packed(ZSTD_compressBound(n));
            // Both frames start reading at the beginning of raw, which makes no difference as
            // every byte is 9.
            const size_t got = ZSTD_compress(packed.data(), packed.size(), raw.data(), n, 3);
            out.insert(out.end(), packed.begin(), packed.begin() + long(got));
        }
        std::string error;
        EXPECT_EQ(Texture::FromFastPage(out, "half rows", false, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}
