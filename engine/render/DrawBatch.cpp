/*
 * Records quads, glyph arrays, fills and clips as commands in drawing order, then replays them to
 * SDL on Submit. Begin resets the frame; the Add calls append commands, and neighbouring quads
 * with the same texture and blending grow a single command while the run is open. Submit looks for
 * the last opaque full-screen command, skips what lies before it, and passes the rest to Send.
 * Commands refer to vertices and indices by position in shared buffers, so those buffers must stay
 * untouched until the commands are sent.
 */
#include "engine/render/DrawBatch.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"

namespace stage {

// Vertices and rects reach SDL through reinterpret_cast, so a changed field here must stop the
// build rather than garble the drawing.
static_assert(sizeof(DrawBatch::Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawBatch::Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawBatch::Vertex, u) == offsetof(SDL_Vertex, tex_coord));
static_assert(sizeof(DrawBatch::IntRect) == sizeof(SDL_Rect));
static_assert(sizeof(DrawBatch::FloatRect) == sizeof(SDL_FRect));

namespace {

// Two triangles per quad, shared by every batch.
const std::vector<int>& QuadIndices(size_t quads) {
    // Grows only, four vertices and six indices a quad: the second quad adds 4, 5, 6, 4, 6, 7.
    // Growth may move the storage, so a pointer into it is good only until the next call.
    static std::vector<int> indices;
    while (indices.size() < quads * 6) {
        const int base = int(indices.size() / 6) * 4;
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }
    return indices;
}

// Adding 0.5 rounds to nearest: 0.5 gives 128, and 1.0 gives 255.5, which truncates to 255.
uint8_t ToByte(float channel) { return uint8_t(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

const SDL_Rect* Sdl(const DrawBatch::IntRect& r) { return reinterpret_cast<const SDL_Rect*>(&r); }
const SDL_FRect* Sdl(const DrawBatch::FloatRect& r) { return reinterpret_cast<const SDL_FRect*>(&r); }

}  // namespace

DrawBatch::DrawBatch(SDL_Renderer* renderer, int screenWidth, int screenHeight) { Begin(renderer, screenWidth, screenHeight); }

// The renderer and the textures of held commands must still exist here, since this may draw.
DrawBatch::~DrawBatch() { Submit(); }

// Commands not yet submitted are dropped, not drawn, so Submit must come first if they matter.
void DrawBatch::Begin(SDL_Renderer* renderer, int screenWidth, int screenHeight) {
    _renderer = renderer;
    _width = float(screenWidth);
    _height = float(screenHeight);
    _commands.clear();
    _vertices.clear();
    _indices.clear();
    // An index into the command list, so it must go back to zero whenever that list is cleared.
    _sentUpTo = 0;
    _runOpen = false;
    _clearPending = false;
    _additive = false;
    _geometryCalls = _quads = _copies = _hidden = 0;
    _preferCopies = _software = false;
    SDL_RendererInfo info;
    // If the query fails both flags stay false and quads take the triangle path.
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
        _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        _preferCopies = _software && Graphics::CopiesOnSoftware();
    }
}

void DrawBatch::AddQuad(Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color tint) {
    if (!texture) return;
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, corners[i].x);
        maxX = std::max(maxX, corners[i].x);
        minY = std::min(minY, corners[i].y);
        maxY = std::max(maxY, corners[i].y);
    }
    // Tests the bounding box only: a turned quad whose box overlaps the screen is kept even if its
    // own area misses it.
    if (maxX < 0 || maxY < 0 || minX > _width || minY > _height) return;
    // Additive quads skip the copy path, because Send sets additive blending for geometry alone.
    // True from TryCopy means handled, which includes a quad with nothing to draw.
    if (_preferCopies && !_additive && TryCopy(texture, corners, uvs, tint)) {
        ++_quads;
        return;
    }
    SDL_Texture* sdl = texture->GetSdlTexture();
    if (!sdl) return;
    // The open-run test must come first: it guarantees that the list has a last command to look
    // at.
    if (!_runOpen || _commands.back().texture != texture || _commands.back().additive != _additive) {
        Command c;
        c.kind = Command::Kind::GEOMETRY;
        c.quads = true;
        c.additive = _additive;
        c.texture = texture;
        c.sdl = sdl;
        // A position rather than a pointer, as the vertex buffer may move while it grows.
        c.firstVertex = int(_vertices.size());
        _commands.push_back(c);
        _runOpen = true;
    }
    const uint8_t r = ToByte(tint.r), g = ToByte(tint.g), b = ToByte(tint.b), a = ToByte(tint.a);
    for (int i = 0; i < 4; ++i) {
        // The renderer counts rows from the top.
        _vertices.push_back({corners[i].x, _height - corners[i].y, r, g, b, a, uvs[i].x, uvs[i].y});
    }
    Command& run = _commands.back();
    // Three quads in a run make 12 vertices and 18 indices; the indices themselves come from
    // QuadIndices when the run is sent.
    run.vertexCount += 4;
    run.indexCount += 6;
    ++_quads;
}

// Checks every quad before adding a command, so a false return leaves the list unchanged and
// AddGeometry can store the whole array as triangles.
bool DrawBatch::TryGlyphCopies(SDL_Texture* texture, const Vertex* v, int vertexCount, const int* indices, int indexCount) {
    if (vertexCount % 4 != 0 || indexCount != vertexCount / 4 * 6) return false;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return false;
    // Only quads in the usual corner order, upright, one colour each.
    for (int q = 0; q < vertexCount; q += 4) {
        const int* i = indices + q / 4 * 6;
        // The second quad, q = 4, must read 4, 5, 6, 4, 6, 7, the same pattern QuadIndices builds.
        if (i[0] != q || i[1] != q + 1 || i[2] != q + 2 || i[3] != q || i[4] != q + 2 || i[5] != q + 3) return false;
        const Vertex& a = v[q];
        const Vertex& b = v[q + 1];
        const Vertex& c = v[q + 2];
        const Vertex& d = v[q + 3];
        // Exact comparison is meant: any tilt, mirroring or zero size sends the text to the
        // triangle path. The negated tests refuse NaN too.
        if (a.y != b.y || c.y != d.y || a.x != d.x || b.x != c.x || !(b.x > a.x) || !(d.y > a.y)) return false;
        if (a.v != b.v || c.v != d.v || a.u != d.u || b.u != c.u || !(b.u > a.u) || !(d.v > a.v)) return false;
        if (std::memcmp(&a.r, &b.r, 4) != 0 || std::memcmp(&a.r, &c.r, 4) != 0 || std::memcmp(&a.r, &d.r, 4) != 0) return false;
    }
    for (int q = 0; q < vertexCount; q += 4) {
        const Vertex& a = v[q];
        const Vertex& c = v[q + 2];
        Command copy;
        copy.kind = Command::Kind::COPY;
        copy.sdl = texture;
        // On a texture 256 wide, u from 0.25 to 0.5 becomes x = 64 and width 64. The command's
        // texture pointer stays null, so Send neither looks for a scaled copy nor changes the
        // blend mode.
        copy.src = {int(std::lround(a.u * float(tw))), int(std::lround(a.v * float(th))),
                    int(std::lround((c.u - a.u) * float(tw))), int(std::lround((c.v - a.v) * float(th)))};
        copy.dst = {a.x, a.y, c.x - a.x, c.y - a.y};
        copy.r = a.r;
        copy.g = a.g;
        copy.b = a.b;
        copy.a = a.a;
        _commands.push_back(copy);
        ++_copies;
    }
    return true;
}

void DrawBatch::AddGeometry(SDL_Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount) {
    if (!texture || vertexCount <= 0 || indexCount <= 0) return;
    // Closed even if the glyphs become copies, so that a later quad cannot join a run lying
    // beneath them.
    _runOpen = false;
    // Text glyphs are upright rectangles: on the software renderer a copy each is far cheaper
    // than filling their triangles (edge pixels may differ by a step or two).
    if (_preferCopies && TryGlyphCopies(texture, vertices, vertexCount, indices, indexCount)) return;
    Command c;
    c.kind = Command::Kind::GEOMETRY;
    c.sdl = texture;
    c.firstVertex = int(_vertices.size());
    c.vertexCount = vertexCount;
    c.firstIndex = int(_indices.size());
    c.indexCount = indexCount;
    _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
    // Indices are stored unshifted, counting from this array's own first vertex; Send offsets the
    // vertex pointer to match.
    _indices.insert(_indices.end(), indices, indices + indexCount);
    _commands.push_back(c);
}

void DrawBatch::FillRect(FloatRect rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (rect.w <= 0 || rect.h <= 0) return;
    _runOpen = false;
    Command c;
    c.kind = Command::Kind::FILL;
    c.dst = rect;
    c.r = r;
    c.g = g;
    c.b = b;
    c.a = a;
    _commands.push_back(c);
}

// The rect is copied into the command, so the caller's need not outlive the call. It holds for
// later commands until another clip, or until Submit lifts it.
void DrawBatch::SetClip(const IntRect* clip) {
    _runOpen = false;
    Command c;
    c.kind = Command::Kind::CLIP;
    c.clipOn = clip != nullptr;
    if (clip) c.src = *clip;
    _commands.push_back(c);
}

// The run need not be closed here: AddQuad compares the flag with the run's own and starts a new
// command when they differ.
void DrawBatch::SetAdditive(bool additive) { _additive = additive; }

// Nothing is sent; the next quad merely starts a new command.
void DrawBatch::Flush() { _runOpen = false; }

// Returns true when the quad is dealt with, even if no command was added, and false before
// changing anything, so that AddQuad can fall back to triangles.
bool DrawBatch::TryCopy(Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color tint) {
    // Texture coordinates must run u along the lower edge and v down the left edge.
    if (!(uvs[1].x == uvs[2].x && uvs[1].y == uvs[0].y && uvs[3].x == uvs[0].x && uvs[3].y == uvs[2].y)) return false;
    // Mirrored or empty texture ranges are left to the triangles.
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
    _runOpen = false;

    const float tw = float(texture->Width()), th = float(texture->Height());
    Command c;
    c.kind = Command::Kind::COPY;
    c.texture = texture;
    c.sdl = sdl;
    // The source rect starts at the upper-left texture corner, whose u comes from the lower-left
    // corner and v from the upper-right.
    c.src = {int(std::lround(uvs[0].x * tw)), int(std::lround(uvs[2].y * th)), int(std::lround((uvs[1].x - uvs[0].x) * tw)),
             int(std::lround((uvs[0].y - uvs[2].y) * th))};
    const Vec2 centre = (p0 + p2) * 0.5f;
    // Whole pixels, edges rounded: the renderer truncates sizes, which would drop a column.
    const float left = std::round(centre.x - wl / 2), top = std::round(centre.y - hl / 2);
    // The rect is the unturned one around the quad's centre, as the angle is applied about its
    // middle. With centre 10.25 and width 4.5 the edges 8 and 12.5 round to 8 and 13, so the width
    // is 5.
    c.dst = {left, top, std::round(centre.x + wl / 2) - left, std::round(centre.y + hl / 2) - top};
    // Rows grow downwards, so a positive angle is clockwise: a lower edge running straight down,
    // (0, 10), gives 90.
    c.angle = std::atan2(double(w.y), double(w.x)) * 180.0 / 3.14159265358979323846;
    // The upper edge normally lies above the lower one (negative rows); otherwise it is a mirror.
    const float cross = w.x * h.y - w.y * h.x;
    // An upright quad has w = (10, 0) and h = (0, -10), so cross is -100 and nothing flips.
    // Mirrored left to right, w = (-10, 0) gives +100: a half turn plus a vertical flip, which
    // together make that mirror.
    c.flip = uint8_t(cross > 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    // Snapped to exactly zero because CoversScreen and Send compare the angle with 0 to choose the
    // cheaper path.
    if (std::fabs(c.angle) < 1e-4 && c.flip == SDL_FLIP_NONE) c.angle = 0;
    c.r = ToByte(tint.r);
    c.g = ToByte(tint.g);
    c.b = ToByte(tint.b);
    c.a = ToByte(tint.a);
    _commands.push_back(c);
    ++_copies;
    return true;
}

// Looks at the command alone; a clip in force must be ruled out by the caller, as Submit does.
// Glyph copies never count, having no texture pointer, and geometry is not considered.
bool DrawBatch::CoversScreen(const Command& c, int screenWidth, int screenHeight) {
    const bool covers = c.dst.x <= 0 && c.dst.y <= 0 && c.dst.x + c.dst.w >= float(screenWidth) &&
                        c.dst.y + c.dst.h >= float(screenHeight);
    if (!covers || c.a != 255) return false;
    if (c.kind == Command::Kind::FILL) return true;
    return c.kind == Command::Kind::COPY && c.angle == 0 && c.flip == SDL_FLIP_NONE && c.texture && c.texture->IsOpaque();
}

// Only remembers the colour; the clear happens in the next Submit, and Begin cancels it.
void DrawBatch::ClearFirst(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    _clearPending = true;
    _clear[0] = r, _clear[1] = g, _clear[2] = b, _clear[3] = a;
}

void DrawBatch::Submit() {
    // Cleared now unless the first call sent covers every pixel.
    auto clear = [this](bool covered) {
        // One request clears once, so a second Submit in the same frame keeps what the first drew.
        if (!_clearPending) return;
        _clearPending = false;
        if (covered || !_renderer) return;
        SDL_SetRenderDrawColor(_renderer, _clear[0], _clear[1], _clear[2], _clear[3]);
        SDL_RenderClear(_renderer);
    };
    // A frame without commands must still show its clear colour.
    if (_sentUpTo >= _commands.size()) {
        clear(false);
        return;
    }
    const size_t end = _commands.size();
    // The last opaque picture over the whole screen, outside any clip, hides all before it.
    size_t from = _sentUpTo;
    bool clipped = false, covered = false;
    // Runs to the end without stopping, so the last covering command wins. Starting unclipped is
    // right because each Submit lifts its clip when done.
    for (size_t i = _sentUpTo; i < end; ++i) {
        const Command& c = _commands[i];
        if (c.kind == Command::Kind::CLIP) clipped = c.clipOn;
        if (!clipped && CoversScreen(c, int(_width), int(_height))) {
            from = i;
            covered = true;
        }
    }
    clear(covered);
    // With commands 0 to 5 and a cover at 3, three are skipped. Clips among them can go too, since
    // none is in force at the cover.
    _hidden += int(from - _sentUpTo);
    // A translucent fill over all of that picture (a dialog's veil) is blended into a copy of it
    // once instead of over every pixel each frame.
    uint32_t veil = 0;
    // An unmoved start may mean that no cover was found or that the first command is one, hence
    // the second test.
    if (from > _sentUpTo || CoversScreen(_commands[from], int(_width), int(_height))) {
        const Command& backdrop = _commands[from];
        // The three channels AND to 255 only when each is 255: SendVeiled draws untinted, so a
        // tinted picture must go the ordinary way.
        if (from + 1 < end && backdrop.kind == Command::Kind::COPY && (backdrop.r & backdrop.g & backdrop.b) == 255) {
            const Command& next = _commands[from + 1];
            if (next.kind == Command::Kind::FILL && next.a < 255 && next.dst.x <= 0 && next.dst.y <= 0 &&
                next.dst.x + next.dst.w >= _width && next.dst.y + next.dst.h >= _height) {
                // Packed as red, green, blue, alpha from the top byte down: black at alpha 128 is
                // 0x00000080. Zero stands for no veil, so a fully transparent black fill is sent
                // as a normal command.
                veil = uint32_t(next.r) << 24 | uint32_t(next.g) << 16 | uint32_t(next.b) << 8 | next.a;
            }
        }
    }
    clipped = false;
    if (_renderer) {
        for (size_t i = from; i < end; ++i) {
            if (veil && i == from) {
                // If this fails, the picture goes through Send below and the fill follows on the
                // next turn, giving the usual two calls.
                if (SendVeiled(_commands[i], veil)) {
                    ++i;  // the fill is in the copy
                    ++_hidden;
                    continue;
                }
            }
            Send(_commands[i], clipped);
        }
        // Left in place, the clip would limit later drawing, and the next Submit starts from the
        // assumption that there is none.
        if (clipped) SDL_RenderSetClipRect(_renderer, nullptr);
    }
    // Commands stay readable until Begin, so this mark keeps them from being sent twice. The run
    // must close as well: quads added to a command already sent would never appear.
    _sentUpTo = end;
    _runOpen = false;
}

bool DrawBatch::SendVeiled(const Command& c, uint32_t veil) {
    if (!_software || !c.texture) return false;
    // Truncation loses nothing, because TryCopy stores whole-pixel sizes.
    const int w = int(c.dst.w), h = int(c.dst.h);
    SDL_Texture* veiled = c.texture->ScaledCopy(c.src.x, c.src.y, c.src.w, c.src.h, w, h, veil);
    if (!veiled) return false;
    const SDL_Rect whole{0, 0, w, h};
    SDL_SetTextureColorMod(veiled, 255, 255, 255);
    SDL_SetTextureAlphaMod(veiled, 255);
    SDL_RenderCopyF(_renderer, veiled, &whole, Sdl(c.dst));
    return true;
}

// Keeps the caller's clipped flag in step with the renderer, so Submit knows whether a clip is
// left to lift.
void DrawBatch::Send(const Command& c, bool& clipped) {
    switch (c.kind) {
        case Command::Kind::CLIP:
            SDL_RenderSetClipRect(_renderer, c.clipOn ? Sdl(c.src) : nullptr);
            clipped = c.clipOn;
            break;
        case Command::Kind::FILL: {
            // An opaque fill needs no blending, which is most of its cost.
            SDL_SetRenderDrawBlendMode(_renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(_renderer, Sdl(c.dst));
            // Fills leave the renderer blending, whichever mode they used.
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
            break;
        }
        case Command::Kind::GEOMETRY: {
            const bool opaque = c.texture && c.texture->IsOpaque();
            // Vertex colours may carry transparency, which an unblended picture would ignore.
            if (opaque || c.additive) SDL_SetTextureBlendMode(c.sdl, c.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            // Both index lists count from the command's first vertex, which is why the vertex
            // pointer below is offset and the indices are not.
            const int* indices = c.quads ? QuadIndices(size_t(c.vertexCount / 4)).data() : _indices.data() + c.firstIndex;
            SDL_RenderGeometry(_renderer, c.sdl, reinterpret_cast<const SDL_Vertex*>(_vertices.data() + c.firstVertex),
                               c.vertexCount, indices, c.indexCount);
            // Puts back the resting mode the copy path relies on: opaque textures unblended,
            // others blended.
            if (opaque || c.additive) SDL_SetTextureBlendMode(c.sdl, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            ++_geometryCalls;
            break;
        }
        case Command::Kind::COPY: {
            SDL_Texture* sdl = c.sdl;
            const SDL_Rect* src = Sdl(c.src);
            SDL_Rect whole{};
            const bool upright = c.angle == 0 && c.flip == SDL_FLIP_NONE;
            const int w = int(c.dst.w), h = int(c.dst.h);
            // On the software renderer a scaled copy is resampled pixel by pixel every frame, and
            // one crossing the screen's edge is first scaled into a temporary picture. A copy made
            // at the screen size once (again only when the size changes) makes it a plain copy,
            // which the renderer clips without any temporary.
            if (_software && upright && c.texture && (c.src.w != w || c.src.h != h)) {
                // Without a scaled copy the original texture and source rect stay in use, and SDL
                // does the scaling.
                if (SDL_Texture* scaled = c.texture->ScaledCopy(c.src.x, c.src.y, c.src.w, c.src.h, w, h)) {
                    sdl = scaled;
                    whole = {0, 0, w, h};
                    src = &whole;
                }
            }
            // Every upright copy is clipped to the screen here: SDL scales a copy crossing the
            // screen's edge whole into a temporary picture first.
            SDL_FRect dst = *Sdl(c.dst);
            SDL_Rect clippedSrc{};
            if (upright && (dst.x < 0 || dst.y < 0 || dst.x + dst.w > _width || dst.y + dst.h > _height)) {
                const float x0 = std::max(dst.x, 0.0f), y0 = std::max(dst.y, 0.0f);
                const float x1 = std::min(dst.x + dst.w, _width), y1 = std::min(dst.y + dst.h, _height);
                // Leaving here when nothing is visible also keeps a zero width or height out of
                // the divisions below.
                if (x1 <= x0 || y1 <= y0) break;
                // Whole source pixels in proportion (exactly the same pixels for a copy at its size).
                const float sx = float(src->w) / dst.w, sy = float(src->h) / dst.h;
                // A 100-pixel copy at x = -30, drawn at its own size, gets left = 30 and right =
                // 100: 70 source pixels drawn from x = 0.
                const int left = int(std::lround((x0 - dst.x) * sx)), top = int(std::lround((y0 - dst.y) * sy));
                const int right = int(std::lround((x1 - dst.x) * sx)), bottom = int(std::lround((y1 - dst.y) * sy));
                // An enlarged picture may show less than half a source pixel at the edge, which
                // rounds to an empty rect.
                if (right <= left || bottom <= top) break;
                clippedSrc = {src->x + left, src->y + top, right - left, bottom - top};
                dst = {x0, y0, x1 - x0, y1 - y0};
                src = &clippedSrc;
            }
            const bool opaque = c.texture && c.texture->IsOpaque();
            // Opaque textures rest unblended, which would ignore the fade in the command's alpha.
            if (opaque && c.a != 255) SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(sdl, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(sdl, c.a);
            if (upright) {
                // Upright: the plain copy is the cheaper call.
                SDL_RenderCopyF(_renderer, sdl, src, &dst);
            } else {
                // Takes the unclipped rect, since cutting it would move the middle that the null
                // centre argument makes SDL turn about.
                SDL_RenderCopyExF(_renderer, sdl, src, Sdl(c.dst), c.angle, nullptr, SDL_RendererFlip(c.flip));
            }
            // A texture keeps its modulation between calls, so it is made neutral again before
            // another command uses it.
            SDL_SetTextureColorMod(sdl, 255, 255, 255);
            SDL_SetTextureAlphaMod(sdl, 255);
            if (opaque && c.a != 255) SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_NONE);
            break;
        }
    }
}

}  // namespace stage
