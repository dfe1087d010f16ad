#include "engine/render/DrawBatch.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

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
