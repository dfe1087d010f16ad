#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace stage {

// One stretch of a label with one look: plain text, or a single inline sprite.
struct RichTextRun {
    std::string text;  // UTF-8; empty for a sprite
    Color color = Color::White();
    bool bold = false;
    bool italic = false;
    int sprite = -1;  // index into the label's sprite sheet, or -1 for text
    // Where the run starts in the source text, in code points (tags included).
    size_t sourceStart = 0;

    bool IsSprite() const { return sprite >= 0; }
};

// Splits a label's text into runs by its tags: <sprite=N>, <color=#RRGGBB>, <color=#RRGGBBAA>,
// </color>, <b>, </b>, <i>, </i>. Tags are never drawn. Anything that looks like a tag but is not
// one of these is kept as text, so a stray "<" in a translation still shows.
class RichText {
public:
    static std::vector<RichTextRun> Parse(std::string_view text, Color baseColor = Color::White());
    // The text without its tags (what a player reads).
    static std::string StripTags(std::string_view text);
};

}  // namespace stage
