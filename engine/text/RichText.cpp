/*
 * Cuts marked-up text into runs that each have one look. Parse walks the source once, hands the
 * text between angle brackets to ReadTag, and keeps a stack of colours and two nesting depths that
 * decide the look of the next run. It also counts source code points, tags included, so that a run
 * can be traced back to its place in the source. StripTags joins the text of the same runs.
 */
#include "engine/text/RichText.h"

#include <charconv>
#include <optional>

#include "engine/text/Utf8.h"

namespace stage {

namespace {

// NONE also marks bracketed text that is no known tag, which Parse then keeps as plain text.
enum class TagKind { NONE, SPRITE, COLOR, COLOR_END, BOLD, BOLD_END, ITALIC, ITALIC_END };

struct Tag {
    TagKind kind = TagKind::NONE;
    int sprite = -1;
    Color color;
};

std::optional<Color> NamedColor(std::string_view name) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static const Named kNames[] = {
        {"white", Color::White()},       {"black", Color::Black()},
        {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}},     {"grey", {0.5f, 0.5f, 0.5f, 1}},
    };
    // The match is exact and case-sensitive, so "Red" is not found.
    for (const Named& n : kNames) {
        if (n.name == name) return n.color;
    }
    return std::nullopt;
}

// Reads the tag whose text (without the angle brackets) is `body`.
Tag ReadTag(std::string_view body) {
    Tag tag;
    if (body == "b") tag.kind = TagKind::BOLD;
    else if (body == "/b") tag.kind = TagKind::BOLD_END;
    else if (body == "i") tag.kind = TagKind::ITALIC;
    else if (body == "/i") tag.kind = TagKind::ITALIC_END;
    else if (body == "/color") tag.kind = TagKind::COLOR_END;
    else if (body.starts_with("sprite=")) {
        std::string_view digits = body.substr(7);
        // Quotes come off only as a pair; the size check stops a single quote from counting as
        // both ends.
        if (digits.size() >= 2 && digits.front() == '"' && digits.back() == '"') digits = digits.substr(1, digits.size() - 2);
        int index = -1;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The number must use up all the text, so "3x", an empty value and "-1" leave the tag as
        // NONE.
        if (ec == std::errc() && end == digits.data() + digits.size() && index >= 0) {
            tag.kind = TagKind::SPRITE;
            tag.sprite = index;
        }
    } else if (body.starts_with("color=")) {
        std::string_view value = body.substr(6);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        std::optional<Color> c = value.starts_with('#') ? Color::FromHex(value) : NamedColor(value);
        if (c) {
            tag.kind = TagKind::COLOR;
            tag.color = *c;
        }
    }
    return tag;
}

}  // namespace

std::vector<RichTextRun> RichText::Parse(std::string_view text, Color baseColor) {
    std::vector<RichTextRun> runs;
    // The base colour stays at the bottom of the stack, so back() is valid at all times.
    std::vector<Color> colors{baseColor};
    int boldDepth = 0;
    int italicDepth = 0;
    RichTextRun current;
    size_t codePoint = 0;

    auto startRun = [&] {
        current = RichTextRun{};
        current.color = colors.back();
        current.bold = boldDepth > 0;
        current.italic = italicDepth > 0;
        current.sourceStart = codePoint;
    };
    // Closes the run being built, dropping it when it has no text, as happens between two adjacent
    // tags.
    auto flush = [&] {
        if (!current.text.empty()) runs.push_back(current);
        startRun();
    };
    startRun();

    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '<') {
            const size_t close = text.find('>', pos + 1);
            const size_t nextOpen = text.find('<', pos + 1);
            // A tag must close before the next "<". In "a < b <b>c" the first "<" is therefore
            // plain text and "<b>" is still recognised.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
                const std::string_view body = text.substr(pos + 1, close - pos - 1);
                const Tag tag = ReadTag(body);
                if (tag.kind != TagKind::NONE) {
                    const size_t tagLength = Utf8::Length(text.substr(pos, close - pos + 1));
                    // The text so far is pushed before the tag changes any state, so it keeps the
                    // look it was written under.
                    flush();
                    switch (tag.kind) {
                        case TagKind::SPRITE: {
                            // After the flush, current is empty but holds the active look and the
                            // tag's own position, which the sprite takes over.
                            RichTextRun sprite = current;
                            sprite.sprite = tag.sprite;
                            runs.push_back(sprite);
                            break;
                        }
                        case TagKind::COLOR: colors.push_back(tag.color); break;
                        case TagKind::COLOR_END:
                            // A stray closing tag is ignored, as the base colour must not be
                            // popped.
                            if (colors.size() > 1) colors.pop_back();
                            break;
                        case TagKind::BOLD: ++boldDepth; break;
                        case TagKind::BOLD_END: boldDepth = boldDepth > 0 ? boldDepth - 1 : 0; break;
                        case TagKind::ITALIC: ++italicDepth; break;
                        case TagKind::ITALIC_END: italicDepth = italicDepth > 0 ? italicDepth - 1 : 0; break;
                        case TagKind::NONE: break;
                    }
                    codePoint += tagLength;
                    pos = close + 1;
                    // The run opened by flush has the old look and position, so it is opened again
                    // here. In "a<b>c</b>" the bold run "c" starts at code point 4.
                    startRun();
                    continue;
                }
            }
        }
        const size_t before = pos;
        Utf8::Decode(text, pos);
        // The source bytes are copied as they stand; Decode serves to find where the character
        // ends.
        current.text.append(text.substr(before, pos - before));
        ++codePoint;
    }
    flush();
    return runs;
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    // Sprite runs have empty text and so add nothing.
    for (const RichTextRun& run : Parse(text)) out += run.text;
    return out;
}

}  // namespace stage
