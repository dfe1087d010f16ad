/*
 * Checks line breaking, font fallback and auto-sizing in TextLayout, then the pixels TextMesh
 * draws from such layouts. The layout tests compare glyph positions and line tops and need no
 * renderer. The drawing tests use SDL's software renderer on a surface in memory and compare whole
 * pictures byte by byte. Both share one font, which is loaded from the system's Noto files.
 */
#include "engine/text/TextLayout.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/text/TextMesh.h"
#include "engine/text/Utf8.h"

using namespace stage;

namespace {

// The faces are loaded on the first call and kept by the static pointer for the rest of the run.
// The fallback face supplies the Chinese, Japanese and Korean characters that the regular one
// lacks. The paths are absolute, so the fonts must be installed there.
std::shared_ptr<Font> GameFont() {
    static std::shared_ptr<Font> font = [] {
        auto f = std::make_shared<Font>();
        f->regular = FontFace::FromFile("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");
        f->bold = FontFace::FromFile("/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf");
        f->fallbacks.push_back(FontFace::FromFile("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"));
        return f;
    }();
    return font;
}

}  // namespace

TEST(TextLayout, TransparentTailKeepsEveryGlyphWhereTheFullTextPutsIt) {
    const std::string text = "The detective found the old key under the rug in the study.";
    TextSettings settings;
    settings.fontSize = 32;
    const Vec2 box{400, 0};
    const TextLayoutResult full = TextLayout::Layout(text, *GameFont(), settings, box);
    ASSERT_GT(full.lineCount, 1) << "the sentence must wrap for this test to mean anything";
    // These hide everything, cut inside "detective", cut inside "key", and show everything. A tag
    // in the middle of a word must neither allow a line break there nor shift its letters.
    for (size_t shown : {size_t(0), size_t(7), size_t(30), Utf8::Length(text)}) {
        const std::string revealed =
            Utf8::Substring(text, 0, shown) + "<color=#00000000>" + Utf8::Substring(text, shown) + "</color>";
        const TextLayoutResult partial = TextLayout::Layout(revealed, *GameFont(), settings, box);
        // The counts must match before the loop below uses one index for both lists.
        ASSERT_EQ(partial.glyphs.size(), full.glyphs.size()) << shown;
        for (size_t i = 0; i < full.glyphs.size(); ++i) {
            // Compared without tolerance: a letter that moved even slightly would visibly jump
            // while the text is being revealed.
            EXPECT_EQ(partial.glyphs[i].x, full.glyphs[i].x) << "glyph " << i << " with " << shown << " shown";
            EXPECT_EQ(partial.glyphs[i].lineTop, full.glyphs[i].lineTop);
        }
        EXPECT_EQ(partial.lineCount, full.lineCount);
    }
}

TEST(TextLayout, EveryGameLanguageFindsAFaceForEveryCharacter) {
    const char* sentences[] = {
        "Find the hidden objects before time runs out.",        // English
        "Trouvez les objets cachés avant la fin du temps.",     // French
        "Trova gli oggetti nascosti prima che scada il tempo.", // Italian
        "Encuentra los objetos ocultos antes de que acabe.",    // Spanish
        "Finde die versteckten Gegenstände, bevor die Zeit abläuft.",  // German
        "Найдите спрятанные предметы, пока не вышло время.",    // Russian
        "Encontre os objetos escondidos antes que o tempo acabe.",  // Portuguese
        "시간이 다 되기 전에 숨겨진 물건을 찾으세요.",            // Korean
        "時間切れになる前に隠された物を見つけてください。",       // Japanese
        "在时间用完之前找到隐藏的物品。",                        // Chinese
    };
    for (const char* sentence : sentences) {
        const TextLayoutResult r = TextLayout::Layout(sentence, *GameFont(), TextSettings{}, {0, 0});
        // One glyph per code point, blanks included, so nothing was dropped or joined.
        ASSERT_EQ(r.glyphs.size(), Utf8::Length(sentence));
        for (const PlacedGlyph& g : r.glyphs) {
            ASSERT_NE(g.face, nullptr);
            // The question goes to the face that was chosen for this glyph, so a fallback that
            // lacks the character fails too. The cast makes the code point print as a hex number.
            EXPECT_TRUE(g.face->HasGlyph(g.codePoint)) << sentence << " U+" << std::hex << uint32_t(g.codePoint);
            EXPECT_GT(g.advance, 0) << sentence;
        }
    }
}

TEST(TextLayout, WrapsAtBlanksOrAnywhereInCjkAndAligns) {
    TextSettings settings;
    settings.fontSize = 30;
    settings.align = TextAlign::CENTER;
    const TextLayoutResult latin = TextLayout::Layout("magnifier hourglass", *GameFont(), settings, {200, 0});
    ASSERT_EQ(latin.lineCount, 2);
    // "hourglass" starts its own line: its first glyph is the first on the second line.
    const PlacedGlyph& h = latin.glyphs[10];
    EXPECT_EQ(h.codePoint, U'h');
    EXPECT_GT(h.lineTop, latin.glyphs[0].lineTop);
    EXPECT_GT(latin.glyphs[0].x, 0) << "centred lines start inside the box";

    const TextLayoutResult cjk = TextLayout::Layout("在时间用完之前找到隐藏的物品", *GameFont(), settings, {150, 0});
    // The text has no blanks, so each break falls between two characters. Fourteen characters of
    // roughly 30 each need three lines of 150.
    EXPECT_GT(cjk.lineCount, 2);
    // Allows half a unit over the box width.
    EXPECT_LE(cjk.width, 150.5f);

    // A width of 0 means no wrapping, so both lines come from the newline alone.
    const TextLayoutResult lines = TextLayout::Layout("one\ntwo", *GameFont(), settings, {0, 0});
    EXPECT_EQ(lines.lineCount, 2);
}

TEST(TextLayout, AutoSizeFindsTheLargestSizeThatFits) {
    TextSettings settings;
    settings.autoSize = true;
    settings.minSize = 10;
    settings.maxSize = 80;
    const Vec2 box{300, 80};
    const TextLayoutResult r = TextLayout::Layout("Time is up!", *GameFont(), settings, box);
    EXPECT_TRUE(r.fits);
    // A size strictly between the limits shows that it was searched for and not just clamped to
    // one of them.
    EXPECT_GT(r.fontSize, 10);
    EXPECT_LT(r.fontSize, 80);
    settings.autoSize = false;
    // One unit more must no longer fit, which places the result within one unit of the largest
    // fitting size.
    settings.fontSize = r.fontSize + 1;
    EXPECT_FALSE(TextLayout::Layout("Time is up!", *GameFont(), settings, box).fits);
}

TEST(TextMesh, DrawsTheSamePixelsEveryTimeAndHidesTransparentText) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The renderer draws straight into this surface, so the pixels can be read from memory without
    // a window.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 80, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    // Clears to black and builds a new mesh on each call, so only the renderer's glyph cache can
    // carry over between pictures.
    auto render = [&](const std::string& text) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        TextMesh mesh;
        mesh.SetFont(GameFont());
        TextSettings s;
        s.fontSize = 28;
        mesh.SetSettings(s);
        mesh.SetBox({320, 80});
        mesh.SetText(text);
        mesh.Draw(renderer, {4, 4}, 1.0f, 1.0f);
        // Drawing commands may still be queued, and presenting flushes them to the surface before
        // its pixels are read.
        SDL_RenderPresent(renderer);
        const auto* px = static_cast<const uint8_t*>(surface->pixels);
        // The pitch is the length of a row in bytes, including padding. The bytes are copied
        // because the next picture overwrites the surface.
        return std::vector<uint8_t>(px, px + surface->pitch * surface->h);
    };
    // Counts bytes and not pixels, so one white pixel adds one for each colour channel.
    auto lit = [](const std::vector<uint8_t>& pixels) {
        size_t n = 0;
        for (uint8_t b : pixels) n += b > 128;
        return n;
    };
    const auto first = render("Old key, ключ, 鍵");
    const auto second = render("Old key, ключ, 鍵");
    EXPECT_EQ(first, second);
    EXPECT_GT(lit(first), 200u);
    EXPECT_EQ(lit(render("<color=#FFFFFF00>Old key, ключ, 鍵</color>")), 0u);
    // Destroying the renderer also frees its textures, so the glyphs cached for it are released
    // first. The surface goes last because the renderer draws into it.
    ReleaseGlyphCache(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// One label drawn frame after frame keeps its quads; every change that moves or repaints a
// glyph must show, and a released glyph cache must never be drawn from.
TEST(TextMesh, AKeptLabelRedrawsWhateverChangedSinceItsLastDraw) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 80, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    // This one mesh lives through all the steps, while fresh() builds a new one each time to serve
    // as the reference.
    TextMesh kept;
    kept.SetFont(GameFont());
    TextSettings s;
    s.fontSize = 28;
    kept.SetSettings(s);
    kept.SetBox({320, 80});
    auto draw = [&](TextMesh& mesh, Vec2 at, float scale, float alpha) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        mesh.Draw(renderer, at, scale, alpha);
        SDL_RenderPresent(renderer);
        const auto* px = static_cast<const uint8_t*>(surface->pixels);
        return std::vector<uint8_t>(px, px + surface->pitch * surface->h);
    };
    // What a label made afresh for each picture shows.
    auto fresh = [&](const std::string& text, Color color, Vec2 at, float scale, float alpha) {
        TextMesh mesh;
        mesh.SetFont(GameFont());
        mesh.SetSettings(s);
        mesh.SetBox({320, 80});
        mesh.SetColor(color);
        mesh.SetText(text);
        return draw(mesh, at, scale, alpha);
    };
    // A full description of the label for one picture. Each row differs from the one before it in
    // a single respect, or in none, so a failing name points at the change that was missed.
    struct Step {
        const char* what;
        std::string text;
        Color color;
        Vec2 at;
        float scale, alpha;
        bool releaseCache;
    };
    const Color white = Color::White(), red{1, 0, 0, 1};
    const std::vector<Step> steps = {
        {"first", "Old key", white, {4, 4}, 1, 1, false},
        {"unchanged", "Old key", white, {4, 4}, 1, 1, false},
        {"moved", "Old key", white, {40, 10}, 1, 1, false},
        {"new words", "Compass", white, {40, 10}, 1, 1, false},
        {"laid out by someone else first", "Feather", white, {40, 10}, 1, 1, false},
        {"new colour", "Feather", red, {40, 10}, 1, 1, false},
        {"scaled", "Feather", red, {40, 10}, 1.5f, 1, false},
        {"fading", "Feather", red, {40, 10}, 1.5f, 0.5f, false},
        {"glyph cache released", "Feather", red, {40, 10}, 1.5f, 0.5f, true},
    };
    for (const Step& step : steps) {
        kept.SetText(step.text);
        kept.SetColor(step.color);
        // Laying out here, after the text has changed but before the draw, means Draw cannot use a
        // stale layout as its only sign that the quads are old.
        if (std::string(step.what) == "laid out by someone else first") kept.Layout();
        // Nothing else about the label changes in this step, so it has to notice by itself that
        // its kept quads refer to released glyphs.
        if (step.releaseCache) ReleaseGlyphCache(renderer);
        // The kept label draws first. If the fresh one went before it, the glyph cache would be
        // filled again and a stale quad could go unnoticed.
        const auto shown = draw(kept, step.at, step.scale, step.alpha);
        EXPECT_EQ(shown, fresh(step.text, step.color, step.at, step.scale, step.alpha)) << step.what;
    }
    ReleaseGlyphCache(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST(TextLayout, JapaneseLinesNeverEndOnAnOpeningBracketOrStartWithClosingPunctuation) {
    TextSettings settings;
    settings.fontSize = 30;
    const std::string text = "ボタンを押すと「利用規約」に同意したことになります。よろしいですか。";
    // The different widths move the breaks along the sentence, so brackets and full stops meet the
    // end of a line in different places.
    for (float width : {120.0f, 150.0f, 180.0f, 210.0f, 240.0f, 270.0f, 300.0f}) {
        const TextLayoutResult r = TextLayout::Layout(text, *GameFont(), settings, {width, 0});
        for (size_t i = 1; i < r.glyphs.size(); ++i) {
            // A break shows only as a larger line top than that of the previous glyph, which is
            // why the loop starts at 1.
            const bool newLine = r.glyphs[i].lineTop > r.glyphs[i - 1].lineTop;
            if (!newLine) continue;
            EXPECT_NE(r.glyphs[i - 1].codePoint, U'「') << "width " << width;
            EXPECT_NE(r.glyphs[i].codePoint, U'」') << "width " << width;
            EXPECT_NE(r.glyphs[i].codePoint, U'。') << "width " << width;
        }
    }
}
