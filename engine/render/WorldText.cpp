/*
 * Lays out rich text in text pixels, then places and scales it on screen from its object's
 * transform and the camera. The setters store values without laying anything out; Prepare passes
 * them all to the text mesh, and both measuring and drawing start with it, so a change shows at
 * the next call. Layout sizes are divided by PIXELS_PER_UNIT to get world units, and drawing
 * multiplies them by a scale measured between two projected corners.
 */
#include "engine/render/WorldText.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/backend/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/SortingLayers.h"

namespace stage {

void WorldText::Describe(Schema<WorldText>& s) {
    s.Field("text", &WorldText::_text);
    s.Field("font", &WorldText::_fontAsset);
    s.Field("fontSize", &WorldText::_fontSize);
    s.Field("boxSize", &WorldText::_box);
    s.Field("pivot", &WorldText::_pivot);
    s.Field("alignment", &WorldText::_align);
    s.Field("color", &WorldText::_color);
    s.Field("sortingLayerName", &WorldText::_layerName);
    s.Field("sortingOrder", &WorldText::_order);
}

std::shared_ptr<Font> WorldText::GetFont() const { return _font ? _font : _fontAsset.Get(); }

// Clears the content's font reference too, so passing null does not bring the authored font back.
void WorldText::SetFont(std::shared_ptr<Font> font) {
    _font = std::move(font);
    _fontAsset = {};
}

void WorldText::SetFontSize(float size) {
    // Written as a negation so that NaN is refused as well; the old size stays.
    if (!(size > 0)) {
        Log::Write("RENDER", "world text size must be above zero");
        return;
    }
    _fontSize = size;
}

// A negative or NaN side becomes 0, which means unbounded: (-2, 3) is stored as (0, 3).
void WorldText::SetBoxSize(Vec2 size) { _box = {size.x > 0 ? size.x : 0, size.y > 0 ? size.y : 0}; }

void WorldText::SetSortingLayerName(std::string_view name) {
    _layerName = std::string(name);
}

int WorldText::GetSortingLayerOrder() const {
    return _layerCache.Order(_layerName);
}

// Starts from the mesh's current settings, so those not overwritten here keep their values. A font
// size of 0.5 world units becomes 50 text pixels.
const TextLayoutResult& WorldText::Prepare() {
    TextSettings s = _mesh.GetSettings();
    // An authored size out of range falls back to the default rather than drawing nothing.
    s.fontSize = (_fontSize > 0 ? _fontSize : 0.5f) * PIXELS_PER_UNIT;
    s.align = _align;
    s.wrap = _box.x > 0;
    _mesh.SetText(_text);
    _mesh.SetFont(GetFont());
    _mesh.SetSettings(s);
    // Clamped again because a box read from content does not pass through SetBoxSize.
    _mesh.SetBox({std::max(0.0f, _box.x) * PIXELS_PER_UNIT, std::max(0.0f, _box.y) * PIXELS_PER_UNIT});
    _mesh.SetColor(_color);
    return _mesh.Layout();
}

Vec2 WorldText::GetTextSize() {
    const TextLayoutResult& layout = Prepare();
    return Vec2{layout.width, layout.height} / PIXELS_PER_UNIT;
}

bool WorldText::IsVisible() const {
    return IsActiveAndEnabled() && !_text.empty() && _color.a > 0 && GetFont();
}

// Depth along z only, and signed: it is negative when the object's z is below the camera's.
float WorldText::GetCameraDistance(const Camera& camera) const {
    return GetTransform().GetPosition().z - camera.GetTransform().GetPosition().z;
}

void WorldText::Draw(DrawBatch& batch, const Camera& camera) {
    const TextLayoutResult& layout = Prepare();
    // The box the pivot refers to: the authored one, or the text itself where it is unbounded.
    const Vec2 box{_box.x > 0 ? _box.x : layout.width / PIXELS_PER_UNIT,
                   _box.y > 0 ? _box.y : layout.height / PIXELS_PER_UNIT};
    const Transform& t = GetTransform();
    // Local y points up, so pivot y 1 is the top edge. With a 2 x 1 box and pivot (0.5, 0.5) the
    // top corners are (-1, 0.5) and (1, 0.5).
    const Vec3 topLeftWorld = t.TransformPoint({-_pivot.x * box.x, (1 - _pivot.y) * box.y, 0});
    const Vec3 topRightWorld = t.TransformPoint({(1 - _pivot.x) * box.x, (1 - _pivot.y) * box.y, 0});
    const Vec2 topLeft = camera.WorldToScreen(topLeftWorld).XY();
    const Vec2 topRight = camera.WorldToScreen(topRightWorld).XY();
    // Screen pixels per text pixel, from how wide the box comes out on screen.
    const float width = box.x * PIXELS_PER_UNIT;
    // Measuring projected corners takes in both object scale and camera zoom: a box 2 units wide
    // is 200 text pixels, and corners 300 screen pixels apart give 1.5. A zero-width layout has
    // nothing to measure, so the camera alone decides: height 1080 and orthographic size 5 give
    // 1.08.
    const float scale = width > 0 ? Vec2::Distance(topLeft, topRight) / width
                                  : float(Screen::Height()) / (2 * camera.GetOrthographicSize() * PIXELS_PER_UNIT);
    if (!(scale > 0)) return;
    // Flips y from counting up to counting down: 1000 on a 1080 high screen becomes 80.
    _mesh.Draw(batch, {topLeft.x, float(Screen::Height()) - topLeft.y}, scale, 1.0f);
}

}  // namespace stage

STAGE_REGISTER_TYPE(stage::WorldText, "WorldText")
