#pragma once
#include <memory>
#include <string>

#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace stage {

class Texture;

// A picture cut from a texture: its rect in the texture (pixels from the top-left), the pivot
// (0..1 from the lower-left of the rect) that sits on the object's position, and how many pixels
// make one world unit. Its size in world units is the rect's size over pixels per unit.
class Sprite {
public:
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100;

    // A rect outside the texture is clipped to it; a pixels-per-unit of zero or less reads as 100.
    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT, std::string name = {});
    // The whole texture, pivot in the centre.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT);

    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    Texture* GetTexturePtr() const { return _texture.get(); }
    Rect GetRect() const { return _rect; }
    Vec2 GetPivot() const { return _pivot; }
    float GetPixelsPerUnit() const { return _pixelsPerUnit; }
    const std::string& GetName() const { return _name; }

    // Size in world units at scale 1.
    Vec2 GetSize() const { return {_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit}; }
    // The sprite's own box in its object's space at scale 1 (the pivot at the origin), zero depth.
    Bounds GetBounds() const;
    // The radius about the pivot that holds the picture at any turn, at scale 1.
    float GetReach() const { return _reach; }
    // Texture coordinates of the corners lower-left, lower-right, upper-right, upper-left (the
    // order DrawBatch::AddQuad takes); zeros without a texture.
    void GetUvs(Vec2 out[4]) const;

private:
    std::shared_ptr<Texture> _texture;
    Rect _rect;
    Vec2 _pivot;
    float _pixelsPerUnit;
    std::string _name;
    float _reach = 0;
};

}  // namespace stage
