#include <SDL.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/Graphics.h"

using namespace stage;
using stage::testing::RenderFixture;

namespace {

constexpr int W = 160;
constexpr int H = 120;

// A busy opaque picture, so a sample taken from the wrong pixel shows.
Image Busy(int w, int h, uint8_t alpha = 255) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t p[4] = {uint8_t(x * 7 + y * 3), uint8_t(x * x + y), uint8_t(y * 11 ^ x), alpha};
            image.SetPixel(x, y, p);
        }
    }
    return image;
}

struct Case {
    const char* name;
    DrawBatch::FloatRect dst;  // rows from the top
    Color tint;
    bool veil;     // a translucent fill over the whole screen after the picture
    bool clipped;  // the picture is drawn inside a clip
    // SDL blends a picture without an alpha channel faded by a factor with its own rounding: a
    // faded opaque picture may differ by one step in a channel.
    int tolerance = 0;
};

}  // namespace

// Opaque pictures are drawn unblended in the screen's format, big scaled ones from a copy made at
// their screen size, a veil over a full-screen one is blended into that copy, and what such a
// picture covers is not drawn: each must leave the very pixels the plain SDL calls leave.
class FastPathTest : public RenderFixture {
protected:
    // The case drawn by the engine's batch, with the picture marked opaque. The batch clears the
    // screen itself (left over from the last frame: another colour), unless a picture covers it.
    static Image ThroughTheBatch(const Case& c, const Image& picture, int* hidden) {
        SDL_Renderer* renderer = Graphics::GetRenderer();
        SDL_SetRenderDrawColor(renderer, 200, 0, 200, 255);
        SDL_RenderClear(renderer);
        auto texture = Texture::FromImage(picture, "busy");
        texture->SetOpaque(Texture::AllOpaque(picture));
        auto under = Texture::FromImage(Busy(8, 8, 128), "under");
        const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        DrawBatch batch(renderer, W, H);
        batch.ClearFirst(30, 30, 40, 255);
        const Vec2 small[4] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
        batch.AddQuad(under.get(), small, uvs, Color::White());
        const DrawBatch::IntRect clip{20, 15, 100, 80};
        if (c.clipped) batch.SetClip(&clip);
        // Corners lower-left first, rows from the bottom.
        const float x0 = c.dst.x, x1 = c.dst.x + c.dst.w, y0 = float(H) - (c.dst.y + c.dst.h), y1 = float(H) - c.dst.y;
        const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        batch.AddQuad(texture.get(), corners, uvs, c.tint);
        if (c.clipped) batch.SetClip(nullptr);
        if (c.veil) batch.FillRect({0, 0, float(W), float(H)}, 12, 8, 5, 200);
        batch.Submit();
        *hidden = batch.Hidden();
        Image out;
        EXPECT_TRUE(Graphics::ReadPixels(out));
        return out;
    }

    // The same with plain SDL calls on a picture uploaded as SDL makes it.
    static Image PlainSdl(const Case& c, const Image& picture) {
        SDL_Renderer* renderer = Graphics::GetRenderer();
        SDL_SetRenderDrawColor(renderer, 30, 30, 40, 255);
        SDL_RenderClear(renderer);
        auto upload = [&](const Image& image) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.Pixels().data()), image.Width(),
                                                                image.Height(), 32, image.Width() * 4, SDL_PIXELFORMAT_RGBA32);
            SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
            SDL_FreeSurface(s);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            return t;
        };
        SDL_Texture* under = upload(Busy(8, 8, 128));
        const SDL_FRect small{10, H - 50.0f, 40, 40};
        SDL_RenderCopyF(renderer, under, nullptr, &small);
        const SDL_Rect clip{20, 15, 100, 80};
        if (c.clipped) SDL_RenderSetClipRect(renderer, &clip);
        SDL_Texture* t = upload(picture);
        auto byte = [](float v) { return Uint8(v * 255.0f + 0.5f); };
        SDL_SetTextureColorMod(t, byte(c.tint.r), byte(c.tint.g), byte(c.tint.b));
        SDL_SetTextureAlphaMod(t, byte(c.tint.a));
        const SDL_FRect dst{c.dst.x, c.dst.y, c.dst.w, c.dst.h};
        SDL_RenderCopyF(renderer, t, nullptr, &dst);
        if (c.clipped) SDL_RenderSetClipRect(renderer, nullptr);
        if (c.veil) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, 12, 8, 5, 200);
            SDL_RenderFillRect(renderer, nullptr);
        }
        Image out;
        EXPECT_TRUE(Graphics::ReadPixels(out));
        SDL_DestroyTexture(t);
        SDL_DestroyTexture(under);
        return out;
    }
};

TEST_F(FastPathTest, OpaquePicturesDrawTheSamePixelsAsPlainCopies) {
    ASSERT_TRUE(Backend::Start({BackendOptions::Kind::HEADLESS, W, H}));
    const Image picture = Busy(90, 70);
    const Case cases[] = {
        {"the same size, inside", {30, 20, 90, 70}, Color::White(), false, false},
        {"scaled up, inside", {5, 5, 150, 109}, Color::White(), false, false},
        {"scaled down, inside", {12, 9, 61, 43}, Color::White(), false, false},
        {"scaled, across the edges", {-37, -21, 250, 171}, Color::White(), false, false},
        {"covering the screen", {-3, -2, 171, 127}, Color::White(), false, false},
        {"covering the screen under a veil", {-3, -2, 171, 127}, Color::White(), true, false},
        {"covering the screen, tinted, under a veil", {-3, -2, 171, 127}, Color(1, 0.5f, 0.25f), true, false},
        {"covering the screen, half transparent", {-3, -2, 171, 127}, Color(1, 1, 1, 0.5f), true, false, 1},
        {"covering the screen inside a clip", {-3, -2, 171, 127}, Color::White(), true, true},
    };
    for (const Case& c : cases) {
        int hidden = 0;
        const Image fast = ThroughTheBatch(c, picture, &hidden);
        const Image plain = PlainSdl(c, picture);
        const Image::Difference d = Image::Compare(fast, plain, c.tolerance);
        EXPECT_EQ(d.pixelsOverTolerance, 0) << c.name << ": largest difference " << d.maxChannelDelta;
        const bool covers = c.dst.x <= 0 && c.dst.x + c.dst.w >= W && c.tint.a == 1 && !c.clipped;
        // What lies under a full-screen opaque picture is left out; a clip keeps it.
        EXPECT_EQ(hidden > 0, covers) << c.name;
    }
}

TEST_F(FastPathTest, PicturesWithTransparencyAreNeverTakenForOpaque) {
    EXPECT_TRUE(Texture::AllOpaque(Busy(4, 4)));
    Image holed = Busy(4, 4);
    const uint8_t clear[4] = {0, 0, 0, 254};
    holed.SetPixel(3, 3, clear);
    EXPECT_FALSE(Texture::AllOpaque(holed));
    EXPECT_FALSE(Texture::AllOpaque(Image()));

    // A translucent picture over the whole screen hides nothing. It is uploaded in the order
    // SDL's fastest blending loop reads, which rounds its blend by at most one step.
    ASSERT_TRUE(Backend::Start({BackendOptions::Kind::HEADLESS, W, H}));
    int hidden = 0;
    const Case c{"translucent, covering", {-3, -2, 171, 127}, Color::White(), true, false};
    const Image fast = ThroughTheBatch(c, Busy(90, 70, 200), &hidden);
    EXPECT_EQ(hidden, 0);
    const Image::Difference d = Image::Compare(fast, PlainSdl(c, Busy(90, 70, 200)), 1);
    EXPECT_EQ(d.pixelsOverTolerance, 0) << "largest difference " << d.maxChannelDelta;
}
