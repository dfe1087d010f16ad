/*
 * Places the characters and inline sprites of a rich text in a box. Shape turns the parsed runs
 * into a flat list of measured items with their break flags. LayoutAt then cuts that list into
 * lines, measures them and shifts them into alignment, all at one font size. Layout calls LayoutAt
 * once for a fixed size, or repeatedly while it searches for the largest size that fits. Since
 * breaking depends on measured widths, every size tried is shaped anew.
 */
#include "engine/text/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/text/Blanks.h"
#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"

namespace stage {

namespace {

// Scripts written without spaces: a line may break after any of their characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) ||  // kana
           (c >= 0x3400 && c <= 0x4DBF) ||  // CJK extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // CJK ideographs
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0x3000 && c <= 0x303F) ||  // CJK punctuation
           (c >= 0xFF00 && c <= 0xFFEF);    // full-width forms
}

// Line-start and line-end rules of CJK text: never end a line on an opening bracket, never
// start one with closing punctuation.
bool OpensBracket(char32_t c) {
    return c == U'「' || c == U'『' || c == U'（' || c == U'〈' || c == U'《' || c == U'【' || c == U'〔' ||
           c == U'［' || c == U'｛' || c == U'(' || c == U'“';
}

bool ClosesPhrase(char32_t c) {
    static const std::u32string kClosers = U"」』）〉》】〕］｝、。，．！？：；ー・…）)”";
    return kClosers.find(c) != std::u32string::npos || c == U',' || c == U'.' || c == U'!' || c == U'?';
}

struct Item {
    PlacedGlyph glyph;
    bool blank = false;
    bool newline = false;
    bool breakAfter = false;
};

// A half-open range of items. A newline item belongs to the line it ends, and is skipped when
// measuring and placing.
struct Line {
    size_t begin = 0;
    size_t end = 0;  // one past the last item
    float width = 0;
    float height = 0;
    float ascent = 0;
};

// Makes one item per code point or sprite, in source order. Sprites keep breakAfter false, so a
// line normally breaks next to one only where a neighbouring character allows it.
std::vector<Item> Shape(std::string_view richText, const Font& font, int pixelSize, Color baseColor) {
    std::vector<Item> items;
    TTF_Font* primary = font.Primary() ? font.Primary()->AtSize(pixelSize) : nullptr;
    const float primaryAscent = primary ? float(TTF_FontAscent(primary)) : float(pixelSize);
    for (const RichTextRun& run : RichText::Parse(richText, baseColor)) {
        if (run.IsSprite()) {
            Item item;
            item.glyph.sprite = run.sprite;
            item.glyph.color = run.color;
            item.glyph.advance = primaryAscent;  // a square the height of capitals and ascenders
            item.glyph.pixelSize = pixelSize;
            item.glyph.sourceIndex = run.sourceStart;
            items.push_back(item);
            continue;
        }
        size_t pos = 0;
        size_t index = run.sourceStart;
        // Kerning starts afresh with each run and after a newline, since previous is zero there.
        char32_t previous = 0;
        FontFace* previousFace = nullptr;
        while (pos < run.text.size()) {
            const char32_t c = Utf8::Decode(run.text, pos);
            Item item;
            item.glyph.codePoint = c;
            item.glyph.color = run.color;
            item.glyph.pixelSize = pixelSize;
            item.glyph.sourceIndex = index++;
            if (c == U'\n') {
                item.newline = true;
                items.push_back(item);
                previous = 0;
                continue;
            }
            const Font::Choice choice = font.FaceFor(c, run.bold, run.italic);
            item.glyph.face = choice.face;
            item.glyph.synthesiseBold = choice.synthesiseBold;
            item.glyph.synthesiseItalic = choice.synthesiseItalic;
            TTF_Font* ttf = choice.face ? choice.face->AtSize(pixelSize) : nullptr;
            int advance = 0;
            if (ttf) {
                int minX = 0, maxX = 0, minY = 0, maxY = 0;
                // Bold changes the advance, so it is set before measuring. The style belongs to
                // the font object itself and is reset at once so that it does not leak into later
                // uses.
                TTF_SetFontStyle(ttf, (choice.synthesiseBold ? TTF_STYLE_BOLD : 0));
                if (TTF_GlyphMetrics32(ttf, Uint32(c), &minX, &maxX, &minY, &maxY, &advance) != 0) advance = 0;
                TTF_SetFontStyle(ttf, TTF_STYLE_NORMAL);
                // Kerning is defined between glyphs of one font, so a pair that straddles two
                // faces gets none.
                if (previous && previousFace == choice.face) {
                    item.glyph.x += float(TTF_GetFontKerningSizeGlyphs32(ttf, Uint32(previous), Uint32(c)));
                }
            } else {
                // With no usable font, half the pixel size stands in for the width: 18 at size 36.
                advance = pixelSize / 2;
            }
            item.glyph.advance = float(advance);
            item.blank = Blanks::IsBlank(c);
            item.breakAfter = !OpensBracket(c) && (item.blank || BreaksAnywhere(c) || c == U'-');
            // Closing punctuation stays with what it closes.
            if (ClosesPhrase(c) && !items.empty() && !items.back().blank) items.back().breakAfter = false;
            items.push_back(item);
            previous = c;
            previousFace = choice.face;
        }
    }
    return items;
}

// Measures with the item's own face, or the primary one for items without a face, such as sprites.
// With no font at all, the pixel size serves as ascent and 1.2 times it as height.
float LineHeightOf(const Item& item, const Font& font, int pixelSize, float* ascentOut) {
    FontFace* face = item.glyph.face ? item.glyph.face : font.Primary();
    TTF_Font* ttf = face ? face->AtSize(pixelSize) : nullptr;
    if (!ttf) {
        *ascentOut = float(pixelSize);
        return float(pixelSize) * 1.2f;
    }
    *ascentOut = float(TTF_FontAscent(ttf));
    return float(TTF_FontLineSkip(ttf));
}

TextLayoutResult LayoutAt(std::string_view richText, const Font& font, const TextSettings& settings, Vec2 box,
                          Color baseColor, float fontSize) {
    // Faces are opened at whole pixel sizes, so 36.4 is laid out at 36, and never below 1.
    const int pixelSize = std::max(1, int(std::lround(fontSize)));
    std::vector<Item> items = Shape(richText, font, pixelSize, baseColor);
    const bool wrap = settings.wrap && box.x > 0;

    // Greedy lines: a line ends at "\n", or before the item that would overflow the box, at the
    // last break opportunity on the line (or mid-word when a single word is wider than the box).
    std::vector<Line> lines;
    Line line;
    float pen = 0;
    size_t lastBreak = SIZE_MAX;
    for (size_t i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        if (item.newline) {
            line.end = i + 1;
            lines.push_back(line);
            line = Line{};
            line.begin = i + 1;
            pen = 0;
            lastBreak = SIZE_MAX;
            continue;
        }
        const float kerning = item.glyph.x;
        // Blanks may hang over the edge, as they do not count towards the width. The test on
        // line.begin leaves at least one item on every line, so an item wider than the box cannot
        // stall the loop. With a box of 100, a pen at 95 and an advance of 10, 105 is too wide and
        // the line is cut.
        if (wrap && !item.blank && pen + kerning + item.glyph.advance > box.x && i > line.begin) {
            const size_t cut = lastBreak != SIZE_MAX ? lastBreak + 1 : i;
            line.end = cut;
            lines.push_back(line);
            line = Line{};
            line.begin = cut;
            lastBreak = SIZE_MAX;
            // Re-place the items carried to the new line.
            pen = 0;
            for (size_t k = cut; k < i; ++k) {
                // These items already hold a position instead of their kerning, so they are set by
                // advance alone.
                items[k].glyph.x = pen;
                pen += items[k].glyph.advance;
                if (items[k].breakAfter) lastBreak = k;
            }
        }
        // The first item of a line drops its kerning, as its partner stands on the line above.
        item.glyph.x = pen + (i > line.begin ? kerning : 0.0f);
        pen = item.glyph.x + item.glyph.advance;
        if (item.breakAfter) lastBreak = i;
    }
    // The last line is added even when empty, so empty text has one line and a final "\n" opens
    // another.
    line.end = items.size();
    lines.push_back(line);

    TextLayoutResult result;
    result.fontSize = fontSize;
    float top = 0;
    for (Line& l : lines) {
        // Width without trailing blanks; height from the tallest face on the line.
        float width = 0;
        float height = 0;
        float ascent = 0;
        for (size_t k = l.begin; k < l.end; ++k) {
            const Item& item = items[k];
            if (item.newline) continue;
            if (!item.blank) width = std::max(width, item.glyph.x + item.glyph.advance);
            float a = 0;
            const float h = LineHeightOf(item, font, pixelSize, &a);
            if (h > height) height = h;
            if (a > ascent) ascent = a;
        }
        // A line without measurable items, such as one holding just "\n", takes the height of the
        // primary face.
        if (height == 0) height = LineHeightOf(Item{}, font, pixelSize, &ascent);
        l.width = width;
        // Spacing stretches the distance between lines but not the ascent, so the baseline keeps
        // its offset from the line's top.
        l.height = height * settings.lineSpacing;
        l.ascent = ascent;
        result.width = std::max(result.width, width);
        top += l.height;
    }
    result.height = top;
    result.lineCount = int(lines.size());

    float y = 0;
    // A box height of zero or less means no limit, and the text starts at the top. Text taller
    // than the box can start above it: height 60 in a box of 40 gives -10 for MIDDLE.
    if (box.y > 0) {
        if (settings.verticalAlign == TextVerticalAlign::MIDDLE) y = (box.y - result.height) / 2;
        if (settings.verticalAlign == TextVerticalAlign::BOTTOM) y = box.y - result.height;
    }
    for (const Line& l : lines) {
        float x = 0;
        if (box.x > 0) {
            if (settings.align == TextAlign::CENTER) x = (box.x - l.width) / 2;
            if (settings.align == TextAlign::RIGHT) x = box.x - l.width;
        }
        for (size_t k = l.begin; k < l.end; ++k) {
            Item& item = items[k];
            if (item.newline) continue;
            PlacedGlyph g = item.glyph;
            g.x += x;
            g.lineTop = y;
            g.ascent = l.ascent;
            result.glyphs.push_back(g);
        }
        y += l.height;
    }
    // Half a pixel of slack absorbs rounding, and a dimension of zero or less is not checked.
    result.fits = (box.y <= 0 || result.height <= box.y + 0.5f) && (box.x <= 0 || result.width <= box.x + 0.5f);
    return result;
}

}  // namespace

TextLayoutResult TextLayout::Layout(std::string_view richText, const Font& font, const TextSettings& settings, Vec2 box,
                                    Color baseColor) {
    if (!settings.autoSize) return LayoutAt(richText, font, settings, box, baseColor, settings.fontSize);
    // The largest whole size that fits, found by halving the range.
    int low = std::max(1, int(std::floor(settings.minSize)));
    // Raising high to at least low keeps the range valid when maxSize is below minSize.
    int high = std::max(low, int(std::floor(settings.maxSize)));
    TextLayoutResult best = LayoutAt(richText, font, settings, box, baseColor, float(low));
    // If even the smallest size is too big, that layout is returned with fits false.
    if (!best.fits) return best;
    while (low < high) {
        // The middle is rounded up so that low = mid always makes progress. With low 12 and high
        // 13 it gives 13; rounding down would give 12 again and never end.
        const int mid = (low + high + 1) / 2;
        TextLayoutResult attempt = LayoutAt(richText, font, settings, box, baseColor, float(mid));
        if (attempt.fits) {
            low = mid;
            // best is always the layout made at low, so nothing has to be laid out again after the
            // loop.
            best = std::move(attempt);
        } else {
            high = mid - 1;
        }
    }
    return best;
}

}  // namespace stage
