#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace stage {

class Texture;

// Gathers the frame's drawing as a list of renderer calls and sends them at the end: runs of
// quads on one texture as one vertex array, and on the software renderer, where triangle filling
// costs about three times a copy, rectangular quads as copies (same order, same result). Corners
// are screen pixels from the lower-left; quads wholly off screen are dropped. Holding the calls
// until the end lets the batch leave out everything an opaque picture covering the whole screen
// hides (a dialog's blurred backdrop), and lets the software renderer copy opaque pictures
// without blending and big scaled pictures from a copy already at their screen size.
class DrawBatch {
public:
    // The vertex layout the renderer takes: position, colour bytes, texture coordinate.
    struct Vertex {
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
    };
    struct IntRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct FloatRect {
        float x = 0, y = 0, w = 0, h = 0;
    };
    // One renderer call, rows from the top.
    struct Command {
        enum class Kind : uint8_t { COPY, GEOMETRY, FILL, CLIP };
        Kind kind = Kind::COPY;
        bool quads = false;    // GEOMETRY: vertices are quads sharing the batch's indices
        bool clipOn = false;   // CLIP: a clip rect (in `src`) or none
        bool additive = false; // GEOMETRY: added over what is drawn (a highlight), not blended
        uint8_t flip = 0;      // COPY: SDL_RendererFlip
        uint8_t r = 255, g = 255, b = 255, a = 255;
        Texture* texture = nullptr;     // COPY, GEOMETRY: the picture when it is one of ours
        SDL_Texture* sdl = nullptr;     // COPY, GEOMETRY
        IntRect src;                    // COPY: source rect; CLIP: the clip
        FloatRect dst;                  // COPY, FILL
        double angle = 0;               // COPY: degrees clockwise
        int firstVertex = 0, vertexCount = 0;
        int firstIndex = 0, indexCount = 0;
    };

    DrawBatch() = default;
    DrawBatch(SDL_Renderer* renderer, int screenWidth, int screenHeight);
    // Sends what is still held.
    ~DrawBatch();
    DrawBatch(const DrawBatch&) = delete;
    DrawBatch& operator=(const DrawBatch&) = delete;

    // Starts a frame on this renderer, keeping the buffers of the last one.
    void Begin(SDL_Renderer* renderer, int screenWidth, int screenHeight);

    // Corners in order lower-left, lower-right, upper-right, upper-left, with their texture
    // coordinates (0..1 from the texture's top-left).
    void AddQuad(Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color tint);
    // A vertex array in rows-from-the-top pixels (text glyphs); indices count from its first vertex.
    void AddGeometry(SDL_Texture* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    // A plain rectangle, rows from the top, whole pixels; opaque fills need no blending.
    void FillRect(FloatRect rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // Limits what follows to a rect (rows from the top), or lifts the limit.
    void SetClip(const IntRect* clip);
    // Ends the current run of quads, so what is added next draws over it.
    void Flush();
    // Quads added from now on add their colour to what lies under them (a shine), until unset.
    void SetAdditive(bool additive);
    // Clears the screen to this colour before the frame's first call is sent, unless that call
    // is an opaque picture over the whole screen, which replaces every pixel anyway.
    void ClearFirst(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // Sends the frame's calls to the renderer and forgets them.
    void Submit();

    SDL_Renderer* GetRenderer() const { return _renderer; }
    int ScreenWidth() const { return int(_width); }
    int ScreenHeight() const { return int(_height); }
    int GeometryCalls() const { return _geometryCalls; }
    int Quads() const { return _quads; }
    int Copies() const { return _copies; }
    // Calls left out because an opaque full-screen picture drawn later covers them.
    int Hidden() const { return _hidden; }
    // The calls of the frame (kept until the next Begin), and their vertices and indices.
    const std::vector<Command>& Commands() const { return _commands; }
    const std::vector<Vertex>& Vertices() const { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }
    // Whether a call hides everything drawn before it on this screen.
    static bool CoversScreen(const Command& c, int screenWidth, int screenHeight);

private:
    // The quad as one copy when it is an unskewed rectangle with plain texture coordinates;
    // false when it must go through the vertex array.
    bool TryCopy(Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color tint);
    void Send(const Command& c, bool& clipped);
    // Adds the vertex array as one copy per quad when every quad is an upright rectangle.
    bool TryGlyphCopies(SDL_Texture* texture, const Vertex* v, int vertexCount, const int* indices, int indexCount);
    // Draws an opaque full-screen copy with a veil already blended into it; false when it cannot.
    bool SendVeiled(const Command& c, uint32_t veil);

    SDL_Renderer* _renderer = nullptr;
    bool _preferCopies = false;
    bool _software = false;
    float _width = 0;
    float _height = 0;
    bool _runOpen = false;  // the last command is a run of quads that may grow
    bool _clearPending = false;
    uint8_t _clear[4] = {0, 0, 0, 255};
    bool _additive = false;
    std::vector<Command> _commands;
    size_t _sentUpTo = 0;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
    int _geometryCalls = 0;
    int _quads = 0;
    int _copies = 0;
    int _hidden = 0;
};

}  // namespace stage
