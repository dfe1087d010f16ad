#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Drawable.h"
#include "engine/render/SortingLayerCache.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextMesh.h"

namespace stage {

class Font;
template <class T>
class Schema;

// A text drawn in the world (the "+20 sec" that flies off the timer, a location's name): rich
// text with a font, a size and a box in world units, placed on its object's position by its
// pivot (0..1 of the box, or of the laid-out text when the box is unbounded), scaled with the
// object, and sorted with sprites by sorting layer and order in layer.
class WorldText : public Component, public Drawable {
public:
    // Text is laid out at this many text pixels per world unit.
    static constexpr float PIXELS_PER_UNIT = 100;

    static void Describe(Schema<WorldText>& s);

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // The font game code set, else the one the content names by resource path.
    std::shared_ptr<Font> GetFont() const;
    void SetFont(std::shared_ptr<Font> font);
    // In world units; sizes of zero or less are refused.
    float GetFontSize() const { return _fontSize; }
    void SetFontSize(float size);
    // In world units; 0 leaves that direction unbounded (no wrapping for width 0).
    Vec2 GetBoxSize() const { return _box; }
    void SetBoxSize(Vec2 size);
    Vec2 GetPivot() const { return _pivot; }
    void SetPivot(Vec2 pivot) { _pivot = pivot; }
    void SetAlignment(TextAlign align) { _align = align; }
    TextAlign GetAlignment() const { return _align; }

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    const std::string& GetSortingLayerName() const { return _layerName; }
    void SetSortingLayerName(std::string_view name);
    void SetSortingOrder(int order) { _order = order; }

    // Size of the laid-out text in world units at scale 1.
    Vec2 GetTextSize();

    // Drawable
    bool IsVisible() const override;
    int GetSortingLayerOrder() const override;
    int GetSortingOrder() const override { return _order; }
    float GetCameraDistance(const Camera& camera) const override;
    void Draw(DrawBatch& batch, const Camera& camera) override;

private:
    const TextLayoutResult& Prepare();

    // Configuration
    std::string _text;
    AssetRef<Font> _fontAsset;
    float _fontSize = 0.5f;
    Vec2 _box;
    Vec2 _pivot{0.5f, 0.5f};
    TextAlign _align = TextAlign::CENTER;
    Color _color = Color::White();
    std::string _layerName = "Default";
    int _order = 0;

    // Run-time state
    std::shared_ptr<Font> _font;
    TextMesh _mesh;
    SortingLayerCache _layerCache;
};

}  // namespace stage
