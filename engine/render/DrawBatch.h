#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

struct SDL_Renderer;

namespace stage {

class Texture;

// Gathers textured quads and sends each run of quads on one texture to the renderer as one
// vertex array. Corners are screen pixels from the lower-left; quads wholly off screen are
// dropped. On the software renderer, where triangle filling costs about three times a rotated
// copy, rectangular quads are drawn as copies instead (same order, same result).
class DrawBatch {
public:
    // The vertex layout the renderer takes: position, colour bytes, texture coordinate.
    struct Vertex {
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
    };

    DrawBatch(SDL_Renderer* renderer, int screenWidth, int screenHeight);
    ~DrawBatch();
    DrawBatch(const DrawBatch&) = delete;
    DrawBatch& operator=(const DrawBatch&) = delete;

    // Corners in order lower-left, lower-right, upper-right, upper-left, with their texture
    // coordinates (0..1 from the texture's top-left).
    void AddQuad(Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color tint);
    // Sends what is gathered. Drawables that draw directly call this first.
    void Flush();

    SDL_Renderer* GetRenderer() const { return _renderer; }
    int GeometryCalls() const { return _geometryCalls; }
    int Quads() const { return _quads; }
    int Copies() const { return _copies; }

private:
    // Draws the quad as one rotated copy when it is an unskewed rectangle with plain texture
    // coordinates; false when it must go through the vertex array.
    bool TryCopy(Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color tint);

    SDL_Renderer* _renderer;
    bool _preferCopies = false;
    float _width;
    float _height;
    Texture* _texture = nullptr;
    std::vector<Vertex> _vertices;
    int _geometryCalls = 0;
    int _quads = 0;
    int _copies = 0;
};

}  // namespace stage
