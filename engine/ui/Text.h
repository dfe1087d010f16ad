#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/text/TextLayout.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/UiGraphic.h"

namespace stage {

class Font;
class Sprite;

// An interface label: rich text (<b>, <i>, <color=#RRGGBB[AA]>, <sprite=N>) laid out in its rect
// with its font (fallback faces included), size, alignment, wrapping and auto-size, drawn in
// the colour times the canvas groups' alpha. GetText returns the text as written, tags and all.
// <sprite=N> shows sprite N of the label's sprite list. Sizes are canvas units, so a label
// scales with its canvas and is drawn sharp at its size on screen.
class Text : public UiGraphic {
public:
    const std::string& GetText() const { return _mesh.GetText(); }
    void SetText(std::string text) { _mesh.SetText(std::move(text)); }
    const std::shared_ptr<Font>& GetFont() const { return _mesh.GetFont(); }
    void SetFont(std::shared_ptr<Font> font) { _mesh.SetFont(std::move(font)); }

    float GetFontSize() const { return _mesh.GetSettings().fontSize; }
    void SetFontSize(float size);
    TextAlign GetAlignment() const { return _mesh.GetSettings().align; }
    TextVerticalAlign GetVerticalAlignment() const { return _mesh.GetSettings().verticalAlign; }
    void SetAlignment(TextAlign horizontal, TextVerticalAlign vertical = TextVerticalAlign::TOP);
    bool GetWrap() const { return _mesh.GetSettings().wrap; }
    void SetWrap(bool wrap);
    bool GetAutoSize() const { return _mesh.GetSettings().autoSize; }
    // Fits the text in the rect with a size between min and max.
    void SetAutoSize(bool autoSize, float minSize = 12, float maxSize = 72);
    void SetLineSpacing(float spacing);
    const TextSettings& GetSettings() const { return _mesh.GetSettings(); }
    void SetSettings(const TextSettings& settings) { _mesh.SetSettings(settings); }

    // The pictures of <sprite=N>, by N.
    const std::vector<std::shared_ptr<Sprite>>& GetSpriteSheet() const { return _sprites; }
    void SetSpriteSheet(std::vector<std::shared_ptr<Sprite>> sprites) { _sprites = std::move(sprites); }

    // The text laid out in the current rect (size used, lines, whether it fits).
    const TextLayoutResult& GetLayout();

    void DrawUi(UiDrawContext& context) override;

private:
    void Prepare();

    TextMesh _mesh;
    std::vector<std::shared_ptr<Sprite>> _sprites;
};

}  // namespace stage
