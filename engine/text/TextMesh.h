#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/DrawBatch.h"
#include "engine/math/Vector.h"
#include "engine/text/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace stage {

// Where a label finds the pictures of its <sprite=N> tags.
class InlineSpriteSheet {
public:
    virtual ~InlineSpriteSheet() = default;
    // The texture and the pixel rectangle (x, y, w, h) of sprite `index`; false when absent.
    virtual bool Lookup(int index, SDL_Texture*& texture, float rect[4]) const = 0;
};

// A label's text, laid out once and drawn every frame from cached glyph pictures: a label whose
// text, font, settings and box stay the same costs only its draw calls.
class TextMesh {
public:
    void SetText(const std::string& text);
    const std::string& GetText() const { return _text; }
    void SetFont(std::shared_ptr<Font> font);
    const std::shared_ptr<Font>& GetFont() const { return _font; }
    void SetSettings(const TextSettings& settings);
    const TextSettings& GetSettings() const { return _settings; }
    // The box in the label's own pixels; 0 means unbounded in that direction.
    void SetBox(Vec2 box);
    void SetColor(Color color);

    // Lays out again only when something changed.
    const TextLayoutResult& Layout();

    // Draws with the box's top-left corner at `topLeft` (screen pixels), `scale` screen pixels
    // per box pixel, times `alpha`.
    void Draw(DrawBatch& batch, Vec2 topLeft, float scale, float alpha, const InlineSpriteSheet* sprites = nullptr);
    // The same, sent to the renderer at once.
    void Draw(SDL_Renderer* renderer, Vec2 topLeft, float scale, float alpha,
              const InlineSpriteSheet* sprites = nullptr);

private:
    void SendRuns(DrawBatch& target, size_t runs) const;

    std::string _text;
    std::shared_ptr<Font> _font;
    TextSettings _settings;
    Vec2 _box;
    Color _color = Color::White();
    bool _dirty = true;
    TextLayoutResult _layout;
    uint64_t _layouts = 0;  // layouts made so far
    // Glyph quads per picture, kept between frames so drawing reuses their memory.
    struct Run {
        SDL_Texture* texture = nullptr;
        std::vector<DrawBatch::Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Run> _runs;
    // The runs of the last draw stay valid while the layout, the place, the scale, the
    // transparency and the glyph cache they point into are the same: a steady label sends them as
    // they are instead of looking every glyph up again.
    struct Drawn {
        uint64_t cache = 0;  // the glyph cache's serial; 0: nothing kept
        uint64_t layout = 0;  // the layout they were made from
        Vec2 topLeft;
        float scale = 0;
        float alpha = 0;
        size_t runs = 0;
    } _drawn;
};

// Releases the cached glyph pictures made for a renderer (call before destroying it).
void ReleaseGlyphCache(SDL_Renderer* renderer);

}  // namespace stage
