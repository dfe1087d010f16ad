/*
 * Draws laid-out text as textured quads. The setters mark the layout stale when a value really
 * changes, Layout rebuilds it on demand, and Draw turns its glyphs into one run of vertices per
 * texture. Glyph pictures come from a cache kept per renderer, shared by all labels drawn there. A
 * label without inline pictures keeps its finished runs and sends them again while layout, cache,
 * position, scale and alpha stay the same. ReleaseGlyphCache drops a renderer's pictures.
 */
#include "engine/text/TextMesh.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"

namespace stage {

namespace {

// Glyph pictures rendered once in white and tinted by vertex colour, packed into pages.
class GlyphCache {
public:
    // A null texture means there is no picture to draw for this glyph.
    struct Entry {
        SDL_Texture* texture = nullptr;
        SDL_Rect rect{};
    };

    // Serials start at 1, which leaves 0 free to mean that no quads are kept.
    explicit GlyphCache(SDL_Renderer* renderer) : _renderer(renderer), _serial(++sSerials) {}
    // Different for every cache made, so quads kept from one never count as another's.
    uint64_t Serial() const { return _serial; }
    ~GlyphCache() {
        for (SDL_Texture* t : _pages) SDL_DestroyTexture(t);
    }

    // Empty results are stored too, so a glyph that gave no picture is not rendered again on every
    // draw.
    Entry Get(FontFace* face, int pixelSize, char32_t c, bool bold, bool italic) {
        const Key key{face, pixelSize, c, bold, italic};
        auto it = _entries.find(key);
        if (it != _entries.end()) return it->second;
        Entry entry = Render(face, pixelSize, c, bold, italic);
        _entries.emplace(key, entry);
        return entry;
    }

private:
    using Key = std::tuple<FontFace*, int, char32_t, bool, bool>;
    static constexpr int kPageSize = 1024;

    Entry Render(FontFace* face, int pixelSize, char32_t c, bool bold, bool italic) {
        TTF_Font* ttf = face ? face->AtSize(pixelSize) : nullptr;
        if (!ttf) return {};
        TTF_SetFontStyle(ttf, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
        SDL_Surface* glyph = TTF_RenderGlyph32_Blended(ttf, Uint32(c), SDL_Color{255, 255, 255, 255});
        // Layout measures with the same kind of font object, so the style is reset before anyone
        // else uses it.
        TTF_SetFontStyle(ttf, TTF_STYLE_NORMAL);
        if (!glyph) return {};
        // SDL_UpdateTexture copies raw pixels without converting them, so the surface must first
        // match the page's format.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(glyph);
        if (!rgba) return {};
        Entry entry;
        // A glyph larger than a page is turned away before Place, which could never fit it.
        if (rgba->w <= kPageSize && rgba->h <= kPageSize && Place(rgba->w, rgba->h, entry)) {
            SDL_UpdateTexture(entry.texture, &entry.rect, rgba->pixels, rgba->pitch);
        }
        SDL_FreeSurface(rgba);
        return entry;
    }

    // Shelf packing: glyphs go left to right on rows as tall as the tallest glyph in them.
    bool Place(int w, int h, Entry& out) {
        // When the row is full, the next one starts below its tallest glyph plus a one-pixel gap:
        // a row at 0 with height 40 is followed by one at 41. The gap keeps neighbouring glyphs
        // from touching.
        if (_pages.empty() || _x + w > kPageSize) {
            _x = 0;
            _y += _rowHeight + 1;
            _rowHeight = 0;
        }
        // Only the newest page is filled. A new page resets the pen, which also undoes the row
        // step taken above when there was no page yet.
        if (_pages.empty() || _y + h > kPageSize) {
            SDL_Texture* page =
                SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
            if (!page) {
                Log::Write("TEXT", std::string("cannot make a glyph page: ") + SDL_GetError());
                return false;
            }
            SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
            _pages.push_back(page);
            _x = 0;
            _y = 0;
            _rowHeight = 0;
        }
        out.texture = _pages.back();
        out.rect = SDL_Rect{_x, _y, w, h};
        _x += w + 1;
        _rowHeight = std::max(_rowHeight, h);
        return true;
    }

    static inline uint64_t sSerials = 0;
    SDL_Renderer* _renderer;
    uint64_t _serial;
    std::vector<SDL_Texture*> _pages;
    std::map<Key, Entry> _entries;
    int _x = 0;
    int _y = 0;
    int _rowHeight = 0;
};

std::map<SDL_Renderer*, std::unique_ptr<GlyphCache>>& Caches() {
    // The map is never deleted, so no cache destroys its textures during program exit, when the
    // renderer may be gone already.
    static auto* caches = new std::map<SDL_Renderer*, std::unique_ptr<GlyphCache>>;
    return *caches;
}

GlyphCache& CacheFor(SDL_Renderer* renderer) {
    auto& caches = Caches();
    auto it = caches.find(renderer);
    if (it == caches.end()) it = caches.emplace(renderer, std::make_unique<GlyphCache>(renderer)).first;
    return *it->second;
}

// Alpha is multiplied in before clamping: 0.5 times 0.5 becomes 63.75 and is stored as 64.
SDL_Color ToSdl(Color c, float alpha) {
    auto byte = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

// Corners run clockwise from the top left and form the triangles 0-1-2 and 0-2-3. The indices are
// offset by the vertices already in the run.
void AddQuad(std::vector<DrawBatch::Vertex>& v, std::vector<int>& idx, SDL_FRect dst, SDL_FRect uv, SDL_Color c) {
    const int base = int(v.size());
    v.push_back({dst.x, dst.y, c.r, c.g, c.b, c.a, uv.x, uv.y});
    v.push_back({dst.x + dst.w, dst.y, c.r, c.g, c.b, c.a, uv.x + uv.w, uv.y});
    v.push_back({dst.x + dst.w, dst.y + dst.h, c.r, c.g, c.b, c.a, uv.x + uv.w, uv.y + uv.h});
    v.push_back({dst.x, dst.y + dst.h, c.r, c.g, c.b, c.a, uv.x, uv.y + uv.h});
    for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
}

}  // namespace

// Call this while the renderer is still alive, because the cache destroys that renderer's
// textures. A renderer without a cache is ignored.
void ReleaseGlyphCache(SDL_Renderer* renderer) { Caches().erase(renderer); }

void TextMesh::SetText(const std::string& text) {
    if (text == _text) return;
    _text = text;
    _dirty = true;
}

void TextMesh::SetFont(std::shared_ptr<Font> font) {
    if (font == _font) return;
    _font = std::move(font);
    _dirty = true;
}

void TextMesh::SetSettings(const TextSettings& settings) {
    if (settings == _settings) return;
    _settings = settings;
    _dirty = true;
}

void TextMesh::SetBox(Vec2 box) {
    if (box.x == _box.x && box.y == _box.y) return;
    _box = box;
    _dirty = true;
}

// Colour does not move any glyph, but every placed glyph stores its own, so the layout has to be
// made again.
void TextMesh::SetColor(Color color) {
    if (color.r == _color.r && color.g == _color.g && color.b == _color.b && color.a == _color.a) return;
    _color = color;
    _dirty = true;
}

const TextLayoutResult& TextMesh::Layout() {
    if (_dirty) {
        _layout = _font ? TextLayout::Layout(_text, *_font, _settings, _box, _color) : TextLayoutResult{};
        _dirty = false;
        // Draw compares this count with the one its kept quads were built from.
        ++_layouts;
    }
    return _layout;
}

void TextMesh::Draw(SDL_Renderer* renderer, Vec2 topLeft, float scale, float alpha, const InlineSpriteSheet* sprites) {
    if (!renderer) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    DrawBatch batch(renderer, w, h);
    Draw(batch, topLeft, scale, alpha, sprites);
}

void TextMesh::Draw(DrawBatch& target, Vec2 topLeft, float scale, float alpha, const InlineSpriteSheet* sprites) {
    SDL_Renderer* renderer = target.GetRenderer();
    if (!renderer || !_font || scale <= 0) return;
    const TextLayoutResult& layout = Layout();
    GlyphCache& cache = CacheFor(renderer);
    // The sprite sheet needs no comparison here, because quads that include inline pictures are
    // not kept.
    if (_drawn.layout == _layouts && _drawn.cache == cache.Serial() && _drawn.topLeft.x == topLeft.x && _drawn.topLeft.y == topLeft.y &&
        _drawn.scale == scale && _drawn.alpha == alpha) {
        SendRuns(target, _drawn.runs);
        return;
    }
    // The runs are about to be overwritten, so the kept state is made invalid first; no cache has
    // serial 0.
    _drawn.cache = 0;
    bool pictures = false;
    // Glyphs are rasterised at the size they appear on screen, so scaled labels stay sharp.
    size_t used = 0;
    // Finds the run for a texture or takes the next free one. Clearing the vectors instead of
    // making new ones reuses their memory from earlier draws.
    auto batchFor = [&](SDL_Texture* t) -> Run& {
        for (size_t i = 0; i < used; ++i) {
            if (_runs[i].texture == t) return _runs[i];
        }
        if (used == _runs.size()) _runs.emplace_back();
        Run& run = _runs[used++];
        run.texture = t;
        run.vertices.clear();
        run.indices.clear();
        return run;
    };
    for (const PlacedGlyph& g : layout.glyphs) {
        const SDL_Color color = ToSdl(g.color, alpha);
        if (color.a == 0) continue;  // a hidden tail still holds its place in the layout
        const float x = topLeft.x + g.x * scale;
        const float lineTop = topLeft.y + g.lineTop * scale;
        if (g.sprite >= 0) {
            SDL_Texture* texture = nullptr;
            float rect[4] = {0, 0, 0, 0};
            // Set before the lookup, so a picture that is not found now is looked up again on the
            // next draw.
            pictures = true;  // an inline picture's texture is its sheet's: looked up every time
            if (!sprites || !sprites->Lookup(g.sprite, texture, rect) || !texture || rect[3] <= 0) continue;
            int tw = 0, th = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
            const float size = g.advance * scale;
            // The picture is as tall as its advance and keeps its proportions. A 64 by 32 picture
            // at size 30 is 60 wide and is centred on its square, reaching 15 pixels out on either
            // side.
            const float w = size * rect[2] / rect[3];
            const SDL_FRect dst{x + (size - w) / 2, lineTop + (g.ascent * scale - size), w, size};
            const SDL_FRect uv{rect[0] / float(tw), rect[1] / float(th), rect[2] / float(tw), rect[3] / float(th)};
            // Inline pictures keep their own colours; only the run's transparency applies.
            const SDL_Color picture{255, 255, 255, color.a};
            Run& b = batchFor(texture);
            AddQuad(b.vertices, b.indices, dst, uv, picture);
            continue;
        }
        if (g.codePoint == U' ' || !g.face) continue;
        // The picture is made for the final size: 36 at scale 1.5 is rendered at 54 and drawn
        // unstretched.
        const int screenSize = std::max(1, int(std::lround(float(g.pixelSize) * scale)));
        const GlyphCache::Entry e = cache.Get(g.face, screenSize, g.codePoint, g.synthesiseBold, g.synthesiseItalic);
        if (!e.texture) continue;
        TTF_Font* ttf = g.face->AtSize(screenSize);
        const float faceAscent = ttf ? float(TTF_FontAscent(ttf)) : 0.0f;
        // The glyph picture's top sits its face's ascent above the line's baseline.
        const SDL_FRect dst{std::round(x), std::round(lineTop + g.ascent * scale - faceAscent), float(e.rect.w),
                            float(e.rect.h)};
        // The divisor is the page size and must change together with kPageSize.
        const SDL_FRect uv{float(e.rect.x) / 1024, float(e.rect.y) / 1024, float(e.rect.w) / 1024,
                           float(e.rect.h) / 1024};
        Run& b = batchFor(e.texture);
        AddQuad(b.vertices, b.indices, dst, uv, color);
    }
    if (!pictures) _drawn = {cache.Serial(), _layouts, topLeft, scale, alpha, used};
    SendRuns(target, used);
}

// Sends just the first runs entries; those after them may be left over from an earlier, larger
// draw.
void TextMesh::SendRuns(DrawBatch& target, size_t runs) const {
    target.Flush();
    for (size_t i = 0; i < runs; ++i) {
        const Run& b = _runs[i];
        target.AddGeometry(b.texture, b.vertices.data(), int(b.vertices.size()), b.indices.data(), int(b.indices.size()));
    }
}

}  // namespace stage
