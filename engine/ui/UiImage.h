#pragma once
#include <memory>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiGraphic.h"

namespace stage {

class ShineMaterial;
class Sprite;
template <class T>
class Schema;

// The border of a nine-slice picture in the sprite's pixels: the edges keep their size while the
// middle stretches.
struct SpriteBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;

    bool IsZero() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

// An interface picture: a sprite (a plain colour without one) drawn in its rect, stretched
// (simple), nine-sliced by its border (sliced: corners keep their size, edges stretch one way,
// the middle both), or partly filled (progress bars, skip buttons, the covering picture):
// horizontally or vertically from one edge, or radially through 360 degrees from the middle of
// one edge. Simple and filled pictures can keep the sprite's aspect inside the rect.
class UiImage : public UiGraphic {
public:
    enum class Type { SIMPLE, SLICED, FILLED };
    enum class FillMethod { HORIZONTAL, VERTICAL, RADIAL_360 };
    // Horizontal fills start at LEFT or RIGHT, vertical ones at BOTTOM or TOP; radial fills start
    // at the middle of the named edge.
    enum class FillOrigin { LEFT, RIGHT, BOTTOM, TOP };

    static void Describe(Schema<UiImage>& s);

    // One quad of the picture in its rect's space: corners lower-left, lower-right, upper-right,
    // upper-left (a triangle repeats its last corner) and texture coordinates from the top-left.
    struct Quad {
        Vec2 position[4];
        Vec2 uv[4];
    };

    // The sprite game code set, else the one the content names by resource path.
    std::shared_ptr<Sprite> GetSprite() const;
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { _fillOrigin = origin; }
    float GetFillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    bool GetFillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    bool GetPreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }
    // Our sprites carry no border of their own, so a sliced image names it; sizes are sprite
    // pixels and reach the screen at one canvas unit per pixel of a 100 pixels-per-unit sprite.
    SpriteBorder GetBorder() const { return _border; }
    void SetBorder(SpriteBorder border) { _border = border; }

    // An effect drawn over the picture (the timer's shine); none by default.
    const std::shared_ptr<ShineMaterial>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<ShineMaterial> material) { _material = std::move(material); }

    // The geometry the image draws, in its rect's space.
    std::vector<Quad> BuildGeometry() const;
    // The same into `out` (emptied first).
    void BuildGeometry(std::vector<Quad>& out) const;

    void DrawUi(UiDrawContext& context) override;

private:
    std::vector<Quad> _geometry;  // reused by every draw
    Rect DrawRect() const;
    void AddSimple(std::vector<Quad>& out, const Rect& r) const;
    void AddSliced(std::vector<Quad>& out, const Rect& r) const;
    void AddFilled(std::vector<Quad>& out, const Rect& r) const;
    void AddRadial(std::vector<Quad>& out, const Rect& r) const;
    // Texture coordinate of a point at (s, t) of the sprite (0..1 from its lower-left).
    Vec2 Uv(const Sprite* sprite, float s, float t) const;
    // Draws a plain-colour quad as a filled rectangle when it is upright on screen.
    static bool FillUpright(UiDrawContext& context, const RectTransform& rt, const Quad& quad, Color color);

    std::shared_ptr<Sprite> _sprite;
    AssetRef<Sprite> _spriteAsset;
    Type _type = Type::SIMPLE;
    FillMethod _fillMethod = FillMethod::HORIZONTAL;
    FillOrigin _fillOrigin = FillOrigin::LEFT;
    float _fillAmount = 1;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
    SpriteBorder _border;
    std::shared_ptr<ShineMaterial> _material;
};

}  // namespace stage
