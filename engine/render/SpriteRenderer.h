#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"
#include "engine/render/SortingLayerCache.h"

namespace stage {

template <class T>
class Schema;

// Draws a sprite at its object's transform, tinted, in a named sorting layer at an order in that
// layer. Flipping mirrors the picture about the pivot.
class SpriteRenderer : public Component, public Drawable {
public:
    static void Describe(Schema<SpriteRenderer>& s);

    std::shared_ptr<Sprite> GetSprite() const { return _sprite.Get(); }
    void SetSprite(std::shared_ptr<Sprite> sprite) {
        _sprite.Set(std::move(sprite));
        Drawable::ShapeChanged();
    }
    // By resource path, loaded on first draw.
    void SetSpritePath(std::string path) {
        _sprite.SetPath(std::move(path));
        Drawable::ShapeChanged();
    }

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Changes only the tint's alpha.
    void SetAlpha(float alpha) { _color.a = alpha; }

    const std::string& GetSortingLayerName() const { return _layerName; }
    // Unknown names are kept (content may declare the layer later) and draw as Default meanwhile.
    void SetSortingLayerName(std::string_view name);
    void SetSortingOrder(int order) { _order = order; }

    bool GetFlipX() const { return _flipX; }
    bool GetFlipY() const { return _flipY; }
    void SetFlipX(bool flip) { _flipX = flip; }
    void SetFlipY(bool flip) { _flipY = flip; }

    // The box around the sprite as drawn (position, rotation, scale, flips), zero depth at the
    // object's world z. Without a sprite: an empty box at the object's position.
    Bounds GetBounds() const;

    // Drawable
    bool IsVisible() const override;
    int GetSortingLayerOrder() const override;
    int GetSortingOrder() const override { return _order; }
    float GetCameraDistance(const Camera& camera) const override;
    bool Gather(const Camera& camera, const ViewBox& view, float& distance, DrawCircle& circle) const override;
    void Draw(DrawBatch& batch, const Camera& camera) override;

private:
    // The sprite's corners in world space: lower-left, lower-right, upper-right, upper-left.
    void WorldCorners(Vec3 out[4]) const;

    // What every frame's gathering reads comes first, on the fewest cache lines.
    AssetRef<Sprite> _sprite;
    Color _color = Color::White();
    // The world place and scale as last worked out, while no transform changed and the world
    // kept its structure (a still room reads them without a walk up the parents).
    mutable Vec3 _worldPosition;
    mutable Vec3 _worldScale;
    mutable uint64_t _worldStamp = UINT64_MAX;
    std::string _layerName = "Default";
    int _order = 0;
    bool _flipX = false;
    bool _flipY = false;
    SortingLayerCache _layerCache;
};

}  // namespace stage
