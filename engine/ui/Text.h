#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/UiGraphic.h"

namespace stage {

class Font;
class Sprite;
template <class T>
class Schema;

// An interface label: rich text (<b>, <i>, <color=#RRGGBB[AA]>, <sprite=N>) laid out in its rect
// with its font (fallback faces included), size, alignment, wrapping and auto-size, drawn in
// the colour times the canvas groups' alpha. GetText returns the text as written, tags and all.
// <sprite=N> shows sprite N of the label's sprite sheet. Sizes are canvas units, so a label
// scales with its canvas and is drawn sharp at its size on screen.
class Text : public UiGraphic {
public:
    static void Describe(Schema<Text>& s);

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // The font game code set, else the one the content names by resource path.
    std::shared_ptr<Font> GetFont() const;
    void SetFont(std::shared_ptr<Font> font);

    float GetFontSize() const { return _fontSize; }
    // Sizes of zero or less are refused.
    void SetFontSize(float size);
    TextAlign GetAlignment() const { return _align; }
    TextVerticalAlign GetVerticalAlignment() const { return _verticalAlign; }
    void SetAlignment(TextAlign horizontal, TextVerticalAlign vertical = TextVerticalAlign::TOP);
    bool GetWrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    bool GetAutoSize() const { return _autoSize; }
    // Fits the text in the rect with a size between min and max.
    void SetAutoSize(bool autoSize, float minSize = 12, float maxSize = 72);
    void SetLineSpacing(float spacing) { _lineSpacing = spacing; }
    // All the layout settings at once.
    TextSettings GetSettings() const;

    // The pictures of <sprite=N>, by N: those game code set, else those the content names.
    std::vector<std::shared_ptr<Sprite>> GetSpriteSheet() const;
    void SetSpriteSheet(std::vector<std::shared_ptr<Sprite>> sprites) { _sprites = std::move(sprites); }

    // The text laid out in the current rect (size used, lines, whether it fits).
    const TextLayoutResult& GetLayout();

    void DrawUi(UiDrawContext& context) override;

private:
    void Prepare();

    // Configuration
    std::string _text;
    AssetRef<Font> _fontAsset;
    float _fontSize = 36;
    TextAlign _align = TextAlign::LEFT;
    TextVerticalAlign _verticalAlign = TextVerticalAlign::TOP;
    bool _wrap = true;
    bool _autoSize = false;
    float _minSize = 12;
    float _maxSize = 72;
    float _lineSpacing = 1;
    std::vector<AssetRef<Sprite>> _spriteAssets;

    // Run-time state
    std::shared_ptr<Font> _font;
    std::vector<std::shared_ptr<Sprite>> _sprites;
    std::vector<std::shared_ptr<Sprite>> _sheet;  // the sprite assets while drawing, memory reused
    TextMesh _mesh;
};

}  // namespace stage
