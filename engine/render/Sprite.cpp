/*
 * Turns a pixel rect of a texture into what drawing needs: a box in world units around the pivot,
 * a culling radius and corner texture coordinates. The constructor settles the rect first, and the
 * other results are derived from it.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace stage {

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit, std::string name)
    : _texture(std::move(texture)), _rect(rect), _pivot(pivot),
      _pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : DEFAULT_PIXELS_PER_UNIT), _name(std::move(name)) {
    const Vec2 lo = rect.Min();
    const Vec2 hi = rect.Max();
    if (_texture) {
        const float w = float(_texture->Width());
        const float h = float(_texture->Height());
        // Clamping both corners moves the edges, not the whole rect: x 80 to 120 on a texture 100
        // wide becomes 80 to 100. The pivot stays a fraction, now of the clipped rect.
        const Vec2 clo{std::clamp(lo.x, 0.0f, w), std::clamp(lo.y, 0.0f, h)};
        const Vec2 chi{std::clamp(hi.x, 0.0f, w), std::clamp(hi.y, 0.0f, h)};
        _rect = Rect::MinMax(clo, chi);
    } else {
        _rect = Rect::MinMax(lo, hi);
    }
    const Bounds local = GetBounds();
    // The farthest corner is at most the largest coordinate times the square root of 2, rounded up
    // here. A 200x100 rect at 100 pixels per unit with a centred pivot spans 1 and 0.5, giving
    // 1.4143. It needs the final _rect.
    _reach = std::max({std::fabs(local.Min().x), std::fabs(local.Max().x), std::fabs(local.Min().y), std::fabs(local.Max().y)}) *
             1.4143f;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    if (!texture) return nullptr;
    const Rect rect{0, 0, float(texture->Width()), float(texture->Height())};
    // Copied out before the texture pointer is moved away below.
    std::string name = texture->GetName();
    return std::make_shared<Sprite>(std::move(texture), rect, Vec2{0.5f, 0.5f}, pixelsPerUnit, std::move(name));
}

Bounds Sprite::GetBounds() const {
    const Vec2 size = GetSize();
    // A pivot of (0, 0) puts the centre at half the size, so the box runs from the origin up and
    // right.
    const Vec2 center{(0.5f - _pivot.x) * size.x, (0.5f - _pivot.y) * size.y};
    return Bounds(Vec3(center, 0), Vec3(size, 0));
}

void Sprite::GetUvs(Vec2 out[4]) const {
    const float w = _texture ? float(_texture->Width()) : 0.0f;
    const float h = _texture ? float(_texture->Height()) : 0.0f;
    if (w <= 0 || h <= 0) {
        for (int i = 0; i < 4; ++i) out[i] = {0, 0};
        return;
    }
    // Dividing by the texture size gives 0..1: x 50 and width 100 on a texture 200 wide give 0.25
    // and 0.75.
    const float u0 = _rect.x / w, u1 = (_rect.x + _rect.width) / w;
    // Texture rows run from the top: the sprite's lower edge is the rect's larger y.
    const float vTop = _rect.y / h, vBottom = (_rect.y + _rect.height) / h;
    out[0] = {u0, vBottom};
    out[1] = {u1, vBottom};
    out[2] = {u1, vTop};
    out[3] = {u0, vTop};
}

}  // namespace stage
