#pragma once
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/text/Font.h"

namespace stage {

enum class TextAlign { LEFT, CENTER, RIGHT };
enum class TextVerticalAlign { TOP, MIDDLE, BOTTOM };

struct TextSettings {
    float fontSize = 36;  // pixels of the box's space
    bool wrap = true;
    TextAlign align = TextAlign::LEFT;
    TextVerticalAlign verticalAlign = TextVerticalAlign::TOP;
    // Shrinks (or grows) the size within [minSize, maxSize] so the text fits its box.
    bool autoSize = false;
    float minSize = 12;
    float maxSize = 72;
    float lineSpacing = 1;

    bool operator==(const TextSettings&) const = default;
};

// One character or inline sprite placed in the label's box (pixels, y down from the box top).
struct PlacedGlyph {
    char32_t codePoint = 0;
    FontFace* face = nullptr;
    int pixelSize = 0;
    bool synthesiseBold = false;
    bool synthesiseItalic = false;
    int sprite = -1;
    float x = 0;        // pen position on the line
    float lineTop = 0;  // top of its line
    float advance = 0;
    float ascent = 0;  // of the line's main face: the baseline is lineTop + ascent
    Color color;
    size_t sourceIndex = 0;  // code point index in the source text, tags included
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;   // widest line
    float height = 0;  // all lines
    float fontSize = 0;
    int lineCount = 0;
    bool fits = true;  // inside the box
};

// Lays a rich text out in a box: runs from the tags, a face per character (fallbacks for
// characters the main face lacks), lines broken at blanks, after CJK characters and at "\n",
// then aligned. Colour never changes the layout, so a transparent tail keeps every line where
// the full text puts it.
class TextLayout {
public:
    static TextLayoutResult Layout(std::string_view richText, const Font& font, const TextSettings& settings,
                                   Vec2 box, Color baseColor = Color::White());
};

}  // namespace stage
