#include "engine/render/DrawBatch.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"

namespace stage {

static_assert(sizeof(DrawBatch::Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawBatch::Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawBatch::Vertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

// Two triangles per quad, shared by every batch.
const std::vector<int>& QuadIndices(size_t quads) {
    static std::vector<int> indices;
    while (indices.size() < quads * 6) {
        const int base = int(indices.size() / 6) * 4;
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }
    return indices;
}

uint8_t ToByte(float channel) { return uint8_t(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

DrawBatch::DrawBatch(SDL_Renderer* renderer, int screenWidth, int screenHeight)
    : _renderer(renderer), _width(float(screenWidth)), _height(float(screenHeight)) {
    _vertices.reserve(4 * 256);
    SDL_RendererInfo info;
    if (renderer && Graphics::CopiesOnSoftware() && SDL_GetRendererInfo(renderer, &info) == 0) {
        _preferCopies = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
}

DrawBatch::~DrawBatch() { Flush(); }

void DrawBatch::AddQuad(Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color tint) {
    if (!texture) return;
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, corners[i].x);
        maxX = std::max(maxX, corners[i].x);
        minY = std::min(minY, corners[i].y);
        maxY = std::max(maxY, corners[i].y);
    }
    if (maxX < 0 || maxY < 0 || minX > _width || minY > _height) return;
    if (_preferCopies && TryCopy(texture, corners, uvs, tint)) {
        ++_quads;
        return;
    }
    if (texture != _texture) {
        Flush();
        _texture = texture;
    }
    const uint8_t r = ToByte(tint.r), g = ToByte(tint.g), b = ToByte(tint.b), a = ToByte(tint.a);
    for (int i = 0; i < 4; ++i) {
        // The renderer counts rows from the top.
        _vertices.push_back({corners[i].x, _height - corners[i].y, r, g, b, a, uvs[i].x, uvs[i].y});
    }
    ++_quads;
}

bool DrawBatch::TryCopy(Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color tint) {
    // Texture coordinates must run u along the lower edge and v down the left edge.
    if (!(uvs[1].x == uvs[2].x && uvs[1].y == uvs[0].y && uvs[3].x == uvs[0].x && uvs[3].y == uvs[2].y)) return false;
    if (!(uvs[0].x < uvs[1].x && uvs[2].y < uvs[0].y)) return false;
    // In the renderer's rows-from-the-top space.
    const Vec2 p0{corners[0].x, _height - corners[0].y};
    const Vec2 p1{corners[1].x, _height - corners[1].y};
    const Vec2 p2{corners[2].x, _height - corners[2].y};
    const Vec2 p3{corners[3].x, _height - corners[3].y};
    const Vec2 w = p1 - p0;
    const Vec2 h = p3 - p0;
    const float wl = w.Length(), hl = h.Length();
    if (wl <= 0 || hl <= 0) return true;  // nothing to draw
    // A skewed quad (a rotated child of an unevenly scaled parent) needs triangles.
    if (std::fabs(Vec2::Dot(w, h)) > 1e-3f * wl * hl) return false;
    if (((p2 - p1) - h).SqrLength() > 1e-4f * (wl * wl + hl * hl)) return false;
    SDL_Texture* sdl = texture->GetSdlTexture();
    if (!sdl) return true;
    Flush();
    _texture = nullptr;

    const float tw = float(texture->Width()), th = float(texture->Height());
    const SDL_Rect src{int(std::lround(uvs[0].x * tw)), int(std::lround(uvs[2].y * th)),
                       int(std::lround((uvs[1].x - uvs[0].x) * tw)), int(std::lround((uvs[0].y - uvs[2].y) * th))};
    const Vec2 centre = (p0 + p2) * 0.5f;
    // Whole pixels, edges rounded: the renderer truncates sizes, which would drop a column.
    const float left = std::round(centre.x - wl / 2), top = std::round(centre.y - hl / 2);
    const SDL_FRect dst{left, top, std::round(centre.x + wl / 2) - left, std::round(centre.y + hl / 2) - top};
    const double angle = std::atan2(double(w.y), double(w.x)) * 180.0 / 3.14159265358979323846;
    // The upper edge normally lies above the lower one (negative rows); otherwise it is a mirror.
    const float cross = w.x * h.y - w.y * h.x;
    const SDL_RendererFlip flip = cross > 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    SDL_SetTextureColorMod(sdl, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(sdl, ToByte(tint.a));
    if (std::fabs(angle) < 1e-4 && flip == SDL_FLIP_NONE) {
        // Upright: the plain copy is the cheaper call.
        SDL_RenderCopyF(_renderer, sdl, &src, &dst);
    } else {
        SDL_RenderCopyExF(_renderer, sdl, &src, &dst, angle, nullptr, flip);
    }
    SDL_SetTextureColorMod(sdl, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdl, 255);
    ++_copies;
    return true;
}

void DrawBatch::Flush() {
    if (_vertices.empty()) return;
    SDL_Texture* texture = _texture ? _texture->GetSdlTexture() : nullptr;
    if (_renderer && texture) {
        const size_t quads = _vertices.size() / 4;
        SDL_RenderGeometry(_renderer, texture, reinterpret_cast<const SDL_Vertex*>(_vertices.data()),
                           int(_vertices.size()), QuadIndices(quads).data(), int(quads * 6));
        ++_geometryCalls;
    }
    _vertices.clear();
}

}  // namespace stage
