/*
 * Builds a picture as quads in its rect's space and draws them with the sprite's texture, or as
 * plain colour when there is none. DrawUi has BuildGeometry fit the rect to the sprite's aspect if
 * asked, then cut it up by image type; the builders take their texture coordinates from Uv, so a
 * partial fill crops the picture instead of squeezing it. The quads go into a buffer the image
 * keeps between draws, and a material draws over the same quads afterwards. Without a texture,
 * each quad is tried as a filled rectangle first and falls back to a white texture.
 */
#include "engine/ui/UiImage.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatedProperties.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/backend/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShineMaterial.h"

namespace stage {

namespace {

// Canvas units per sprite pixel of a sliced border: 100 pixels per unit is one unit a pixel.
constexpr float REFERENCE_PIXELS_PER_UNIT = 100;

// The plain white picture an image without a sprite draws, remade for each renderer.
Texture* WhiteTexture() {
    // One texture serves all images. It is made again when the renderer generation changes, so
    // callers should ask for it at each draw and not keep the pointer.
    static std::shared_ptr<Texture> texture;
    static uint32_t generation = 0;
    if (!texture || generation != Graphics::Generation()) {
        Image pixels(4, 4);
        const uint8_t white[4] = {255, 255, 255, 255};
        pixels.Fill(white);
        texture = Texture::FromImage(pixels, "ui-white");
        generation = Graphics::Generation();
    }
    return texture.get();
}

// Where a ray from the rect's centre at this angle leaves the rect.
Vec2 EdgePoint(const Rect& r, float degrees) {
    const float rad = degrees * Mathf::DEG_TO_RAD;
    const Vec2 d{std::cos(rad), std::sin(rad)};
    const float hw = r.width / 2, hh = r.height / 2;
    // Distance along the ray to the vertical sides, and below to the horizontal ones; the nearer
    // is where it leaves. A ray parallel to a pair of sides gets a huge distance instead of a
    // division by zero. In a 200 by 100 rect, 0 degrees gives 100 and the middle of the right
    // edge; 45 degrees meets the top edge first, at about 70.7.
    const float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
    const float t = std::min(tx, ty);
    return r.Center() + d * t;
}

// Clips fade and tint interface pictures ("Image.color", "Image.alpha").
[[maybe_unused]] const bool sAnimatedColor =
    AnimatedProperties::Add<UiImage>("Image", "color", AnimatedKind::COLOR,
                                     [](UiImage& image, const AnimatedValue& v) { image.SetColor(v.color); }) &&
    AnimatedProperties::Add<UiImage>("Image", "alpha", AnimatedKind::NUMBER,
                                     [](UiImage& image, const AnimatedValue& v) { image.SetAlpha(v.number); });

}  // namespace

// The border and the material are not registered here: they come from SetBorder and SetMaterial,
// and a sliced image without a border draws as a simple one.
void UiImage::Describe(Schema<UiImage>& s) {
    s.Base<UiGraphic>();
    s.Field("sprite", &UiImage::_spriteAsset);
    s.Field("imageType", &UiImage::_type);
    s.Field("fillMethod", &UiImage::_fillMethod);
    s.Field("fillOrigin", &UiImage::_fillOrigin);
    s.Field("fillAmount", &UiImage::_fillAmount);
    s.Field("fillClockwise", &UiImage::_fillClockwise);
    s.Field("preserveAspect", &UiImage::_preserveAspect);
}

std::shared_ptr<Sprite> UiImage::GetSprite() const { return _sprite ? _sprite : _spriteAsset.Get(); }

void UiImage::SetSprite(std::shared_ptr<Sprite> sprite) {
    _sprite = std::move(sprite);
    // Dropping the content's reference lets a null sprite stay null, which gives a plain-colour
    // image.
    _spriteAsset = {};
}

void UiImage::SetFillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount); }

Vec2 UiImage::Uv(const Sprite* sprite, float s, float t) const {
    const Texture* texture = sprite ? sprite->GetTexturePtr() : nullptr;
    // Without a usable texture the whole 0..1 range is used, still turned over so that t = 1 is
    // the top row.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {s, 1 - t};
    const Rect r = sprite->GetRect();
    const float w = float(texture->Width()), h = float(texture->Height());
    // Texture rows run from the top: the sprite's lower edge is its rect's larger y.
    return {(r.x + s * r.width) / w, (r.y + (1 - t) * r.height) / h};
}

Rect UiImage::DrawRect() const {
    const RectTransform* rt = GetRectTransform();
    const Rect r = rt ? rt->GetRect() : Rect{};
    const std::shared_ptr<Sprite> sprite = GetSprite();
    if (!_preserveAspect || !sprite || _type == Type::SLICED) return r;
    const Vec2 size = sprite->GetRect().Size();
    // Keeps the divisions below away from zero; BuildGeometry then drops an empty rect.
    if (size.x <= 0 || size.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float spriteAspect = size.x / size.y;
    const float rectAspect = r.width / r.height;
    // A sprite wider in shape than the rect keeps the full width and is centred in height: 200 by
    // 100 in a 100 by 100 rect becomes 100 by 50, raised by 25. Otherwise the height is kept and
    // the width centred.
    if (spriteAspect > rectAspect) {
        const float h = r.width / spriteAspect;
        return {r.x, r.y + (r.height - h) / 2, r.width, h};
    }
    const float w = r.height * spriteAspect;
    return {r.x + (r.width - w) / 2, r.y, w, r.height};
}

std::vector<UiImage::Quad> UiImage::BuildGeometry() const {
    std::vector<Quad> out;
    BuildGeometry(out);
    return out;
}

void UiImage::BuildGeometry(std::vector<Quad>& out) const {
    out.clear();
    const Rect r = DrawRect();
    // The builders count on this: the radial one divides by the rect's width and height.
    if (r.width <= 0 || r.height <= 0) return;
    switch (_type) {
    case Type::SIMPLE: AddSimple(out, r); break;
    case Type::SLICED: AddSliced(out, r); break;
    case Type::FILLED: AddFilled(out, r); break;
    }
}

void UiImage::AddSimple(std::vector<Quad>& out, const Rect& r) const {
    const std::shared_ptr<Sprite> sprite = GetSprite();
    out.push_back({{{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}},
                   {Uv(sprite.get(), 0, 0), Uv(sprite.get(), 1, 0), Uv(sprite.get(), 1, 1), Uv(sprite.get(), 0, 1)}});
}

void UiImage::AddSliced(std::vector<Quad>& out, const Rect& r) const {
    const std::shared_ptr<Sprite> sprite = GetSprite();
    if (!sprite || _border.IsZero()) {
        AddSimple(out, r);
        return;
    }
    const Vec2 pixels = sprite->GetRect().Size();
    if (pixels.x <= 0 || pixels.y <= 0) return;
    // A sprite at 200 pixels per unit gives 0.5, so a border of 20 pixels takes 10 canvas units.
    const float unitsPerPixel = REFERENCE_PIXELS_PER_UNIT / sprite->GetPixelsPerUnit();
    // Keeps each border within the sprite, so its texture coordinate stays in 0..1. IsZero lets a
    // negative side through when another side is positive; here it becomes 0.
    const SpriteBorder b{std::clamp(_border.left, 0.0f, pixels.x), std::clamp(_border.bottom, 0.0f, pixels.y),
                         std::clamp(_border.right, 0.0f, pixels.x), std::clamp(_border.top, 0.0f, pixels.y)};
    float left = b.left * unitsPerPixel, right = b.right * unitsPerPixel;
    float bottom = b.bottom * unitsPerPixel, top = b.top * unitsPerPixel;
    // A rect narrower than its borders shrinks them in proportion rather than overlapping them.
    if (left + right > r.width && left + right > 0) {
        // Borders of 40 and 40 in a rect 60 wide get k = 0.75 and become 30 and 30, leaving no
        // middle. The texture cuts below still use the full borders, so the corners are squeezed,
        // not cropped.
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    // The same four cuts as xs and ys, as fractions of the sprite. Both sets must keep the same
    // order, since cell (i, j) takes its corners from matching entries.
    const float ss[4] = {0, b.left / pixels.x, 1 - b.right / pixels.x, 1};
    const float ts[4] = {0, b.bottom / pixels.y, 1 - b.top / pixels.y, 1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // A side without a border, or a middle squeezed out, leaves a cell with no area.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            out.push_back({{{xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}},
                           {Uv(sprite.get(), ss[i], ts[j]), Uv(sprite.get(), ss[i + 1], ts[j]), Uv(sprite.get(), ss[i + 1], ts[j + 1]), Uv(sprite.get(), ss[i], ts[j + 1])}});
        }
    }
}

void UiImage::AddFilled(std::vector<Quad>& out, const Rect& r) const {
    const std::shared_ptr<Sprite> sprite = GetSprite();
    // Authored amounts outside 0..1 read as the nearest end.
    const float amount = Mathf::Clamp01(_fillAmount);
    if (amount <= 0) return;
    if (_fillMethod == FillMethod::RADIAL_360) {
        AddRadial(out, r);
        return;
    }
    // The filled part as fractions of the rect, used for both positions and texture coordinates.
    // From the right at 0.25, s runs from 0.75 to 1 and shows the sprite's last quarter.
    float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
    if (_fillMethod == FillMethod::HORIZONTAL) {
        if (_fillOrigin == FillOrigin::RIGHT) {
            s0 = 1 - amount;
        } else {
            s1 = amount;
        }
    } else {
        // An origin other than TOP fills from the bottom, so the default LEFT works as BOTTOM
        // here; likewise, a horizontal fill starts at the left unless the origin is RIGHT.
        if (_fillOrigin == FillOrigin::TOP) {
            t0 = 1 - amount;
        } else {
            t1 = amount;
        }
    }
    const float x0 = r.x + s0 * r.width, x1 = r.x + s1 * r.width;
    const float y0 = r.y + t0 * r.height, y1 = r.y + t1 * r.height;
    out.push_back({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {Uv(sprite.get(), s0, t0), Uv(sprite.get(), s1, t0), Uv(sprite.get(), s1, t1), Uv(sprite.get(), s0, t1)}});
}

void UiImage::AddRadial(std::vector<Quad>& out, const Rect& r) const {
    const std::shared_ptr<Sprite> sprite = GetSprite();
    float start = -90;
    switch (_fillOrigin) {
    case FillOrigin::BOTTOM: start = -90; break;
    case FillOrigin::RIGHT: start = 0; break;
    case FillOrigin::TOP: start = 90; break;
    case FillOrigin::LEFT: start = 180; break;
    }
    const float direction = _fillClockwise ? -1.0f : 1.0f;
    // Clamped again because this reads the stored field, not AddFilled's local amount.
    const float sweep = Mathf::Clamp01(_fillAmount) * 360;
    // The outline runs from the start point along the rect's edges, turning at each corner the
    // sweep passes, to the end point; the picture is the fan of triangles from the centre.
    struct Stop {
        float along;
        Vec2 point;
    };
    std::vector<Stop> stops{{0, EdgePoint(r, start)}};
    const Vec2 c = r.Center();
    const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    for (const Vec2& corner : corners) {
        const float angle = std::atan2(corner.y - c.y, corner.x - c.x) * Mathf::RAD_TO_DEG;
        // Degrees the fill turns before it reaches the corner, wrapped into one circle. Clockwise
        // from the bottom of a square, the lower-left corner at -135 gives -1 * (-135 + 90) = 45.
        // At an amount of 0.25 the sweep is 90, so the outline is bottom middle, that corner, left
        // middle: two triangles. Corners exactly at either end are left out, as the end stops
        // cover them.
        const float along = Mathf::Repeat(direction * (angle - start), 360);
        if (along > 0 && along < sweep) stops.push_back({along, corner});
    }
    // The corners were listed counter-clockwise from the lower-left, not in the order the fill
    // meets them. The end stop can follow the sort because every corner kept lies before the
    // sweep.
    std::sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.along < b.along; });
    stops.push_back({sweep, EdgePoint(r, start + direction * sweep)});

    auto uvAt = [&](Vec2 p) { return Uv(sprite.get(), (p.x - r.x) / r.width, (p.y - r.y) / r.height); };
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        Vec2 a = stops[i].point, b = stops[i + 1].point;
        // Counter-clockwise winding whichever way the fill turns.
        if (!_fillClockwise) std::swap(a, b);
        // The last corner is repeated to pass a triangle as a quad. A clockwise fill meets b after
        // a, so centre, b, a runs counter-clockwise.
        out.push_back({{c, b, a, a}, {uvAt(c), uvAt(b), uvAt(a), uvAt(a)}});
    }
}

void UiImage::DrawUi(UiDrawContext& context) {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return;
    const Color color = DrawColor(context);
    if (color.a <= 0) return;
    // This local pointer keeps the sprite alive while its raw texture pointer is in use.
    const std::shared_ptr<Sprite> sprite = GetSprite();
    BuildGeometry(_geometry);
    if (sprite && sprite->GetTexturePtr()) {
        for (const Quad& q : _geometry) context.AddLocalQuad(*rt, sprite->GetTexturePtr(), q.position, q.uv, color);
        // Must come after the picture's own quads to lie on top. It gets the same geometry, so the
        // effect can follow a partial fill.
        if (_material) _material->DrawOver(context, *rt, sprite->GetTexturePtr(), _geometry, color);
        return;
    }
    for (const Quad& q : _geometry) {
        if (!FillUpright(context, *rt, q, color)) context.AddLocalQuad(*rt, WhiteTexture(), q.position, q.uv, color);
    }
}

// False means nothing was drawn and the caller must draw the quad itself.
bool UiImage::FillUpright(UiDrawContext& context, const RectTransform& rt, const Quad& quad, Color color) {
    Vec2 s[4];
    for (int i = 0; i < 4; ++i) s[i] = context.ToScreen(rt.GetTransform().TransformPoint(Vec3(quad.position[i], 0)));
    // Only an upright rectangle on screen (not a turned one, not a fill triangle).
    constexpr float EPS = 1e-3f;
    // The first four tests want level edges and upright sides; the last two refuse mirrored or
    // empty quads. A fill triangle repeats its last corner, so with both sides upright it would
    // have no width left.
    if (std::abs(s[0].y - s[1].y) > EPS || std::abs(s[2].y - s[3].y) > EPS || std::abs(s[0].x - s[3].x) > EPS ||
        std::abs(s[1].x - s[2].x) > EPS || !(s[1].x > s[0].x) || !(s[3].y > s[0].y)) {
        return false;
    }
    // A plain colour is a filled rectangle: far cheaper on the software renderer than stretching
    // a picture. Edges round to whole pixels as the batch's copies do.
    const float height = float(Screen::Height());
    // Each edge is rounded, not the width, so neighbours sharing an edge meet without a gap: 10.4
    // to 20.6 becomes 10 to 21, and the next quad starts at 21.
    const float left = std::round(s[0].x), right = std::round(s[1].x);
    // The fill rectangle counts y from the top, so the upper edge comes from s[3]: on a screen
    // 1080 high, edges at 200 and 100 become 880 and 980.
    const float top = std::round(height - s[3].y), bottom = std::round(height - s[0].y);
    // Clamping first stops values above 1 from wrapping round in the byte; 0.5 becomes 128.
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    context.batch.FillRect({left, top, right - left, bottom - top}, byte(color.r), byte(color.g), byte(color.b),
                           byte(color.a));
    return true;
}

}  // namespace stage

STAGE_REGISTER_ENUM(stage::UiImage::Type, "ImageType",
                    {{"SIMPLE", stage::UiImage::Type::SIMPLE},
                     {"SLICED", stage::UiImage::Type::SLICED},
                     {"FILLED", stage::UiImage::Type::FILLED}})
STAGE_REGISTER_ENUM(stage::UiImage::FillMethod, "ImageFillMethod",
                    {{"HORIZONTAL", stage::UiImage::FillMethod::HORIZONTAL},
                     {"VERTICAL", stage::UiImage::FillMethod::VERTICAL},
                     {"RADIAL_360", stage::UiImage::FillMethod::RADIAL_360}})
STAGE_REGISTER_ENUM(stage::UiImage::FillOrigin, "ImageFillOrigin",
                    {{"LEFT", stage::UiImage::FillOrigin::LEFT},
                     {"RIGHT", stage::UiImage::FillOrigin::RIGHT},
                     {"BOTTOM", stage::UiImage::FillOrigin::BOTTOM},
                     {"TOP", stage::UiImage::FillOrigin::TOP}})
STAGE_REGISTER_TYPE(stage::UiImage, "Image")
