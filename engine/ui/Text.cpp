/*
 * Lays out a label's text in its rect and draws it. The setters only store values; Prepare copies
 * them into the label's TextMesh, and both GetLayout and DrawUi run it before using the mesh, so a
 * change shows at the next query or draw. A font or sprites set by code win over those named in
 * content. Drawing measures the rect on screen to find how many pixels a canvas unit takes.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatedProperties.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/backend/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace stage {

namespace {

// Clips tint labels too ("Text.color": a timer turning red as time runs low).
[[maybe_unused]] const bool sAnimatedTextColor = AnimatedProperties::Add<Text>(
    "Text", "color", AnimatedKind::COLOR, [](Text& text, const AnimatedValue& v) { text.SetColor(v.color); });

// A label's sprite list as the text drawer looks sprites up.
class SpriteListSheet : public InlineSpriteSheet {
public:
    explicit SpriteListSheet(const std::vector<std::shared_ptr<Sprite>>& sprites) : _sprites(sprites) {}

    bool Lookup(int index, SDL_Texture*& texture, float rect[4]) const override {
        // The negative test must come before the cast, which would turn -1 into a huge index. An
        // empty slot fails like an index past the end.
        if (index < 0 || size_t(index) >= _sprites.size() || !_sprites[size_t(index)]) return false;
        const Sprite& sprite = *_sprites[size_t(index)];
        if (!sprite.GetTexturePtr()) return false;
        texture = sprite.GetTexturePtr()->GetSdlTexture();
        const Rect r = sprite.GetRect();
        rect[0] = r.x;
        rect[1] = r.y;
        rect[2] = r.width;
        rect[3] = r.height;
        return texture != nullptr;
    }

private:
    // Not a copy: the list must outlive this object, which DrawUi builds on the stack over one of
    // the label's members.
    const std::vector<std::shared_ptr<Sprite>>& _sprites;
};

}  // namespace

void Text::Describe(Schema<Text>& s) {
    s.Base<UiGraphic>();
    s.Field("text", &Text::_text);
    s.Field("font", &Text::_fontAsset);
    s.Field("fontSize", &Text::_fontSize);
    s.Field("alignment", &Text::_align);
    s.Field("verticalAlignment", &Text::_verticalAlign);
    s.Field("wrap", &Text::_wrap);
    s.Field("autoSize", &Text::_autoSize);
    s.Field("minSize", &Text::_minSize);
    s.Field("maxSize", &Text::_maxSize);
    s.Field("lineSpacing", &Text::_lineSpacing);
    s.Field("spriteSheet", &Text::_spriteAssets);
}

std::shared_ptr<Font> Text::GetFont() const { return _font ? _font : _fontAsset.Get(); }

void Text::SetFont(std::shared_ptr<Font> font) {
    _font = std::move(font);
    // Without this, setting a null font would bring the content's font back through GetFont.
    _fontAsset = {};
}

void Text::SetFontSize(float size) {
    if (size > 0) _fontSize = size;
}

void Text::SetAlignment(TextAlign horizontal, TextVerticalAlign vertical) {
    _align = horizontal;
    _verticalAlign = vertical;
}

void Text::SetAutoSize(bool autoSize, float minSize, float maxSize) {
    _autoSize = autoSize;
    _minSize = minSize;
    _maxSize = maxSize < minSize ? minSize : maxSize;
}

TextSettings Text::GetSettings() const {
    TextSettings s;
    // Authored sizes out of range fall back to the defaults rather than drawing nothing.
    s.fontSize = _fontSize > 0 ? _fontSize : TextSettings{}.fontSize;
    s.wrap = _wrap;
    s.align = _align;
    s.verticalAlign = _verticalAlign;
    s.autoSize = _autoSize;
    s.minSize = _minSize > 0 ? _minSize : TextSettings{}.minSize;
    // minSize is settled first because maxSize is raised to it: a stored 20 and 10 give 20 and 20.
    s.maxSize = _maxSize >= s.minSize ? _maxSize : s.minSize;
    s.lineSpacing = _lineSpacing;
    return s;
}

std::vector<std::shared_ptr<Sprite>> Text::GetSpriteSheet() const {
    // An empty list set by code counts as none, so the content's sprites come back.
    if (!_sprites.empty() || _spriteAssets.empty()) return _sprites;
    std::vector<std::shared_ptr<Sprite>> out;
    // A reference that gives null keeps its slot, so the sprites after it stay at their own N.
    for (const AssetRef<Sprite>& ref : _spriteAssets) out.push_back(ref.Get());
    return out;
}

void Text::Prepare() {
    const RectTransform* rect = GetRectTransform();
    const Rect r = rect ? rect->GetRect() : Rect{};
    _mesh.SetText(_text);
    _mesh.SetFont(GetFont());
    _mesh.SetSettings(GetSettings());
    _mesh.SetBox({std::max(0.0f, r.width), std::max(0.0f, r.height)});
    // The groups' alpha is left out because GetLayout has no draw context; DrawUi passes it to the
    // mesh separately.
    _mesh.SetColor(GetColor() * GetStateTint());
}

const TextLayoutResult& Text::GetLayout() {
    Prepare();
    return _mesh.Layout();
}

void Text::DrawUi(UiDrawContext& context) {
    const RectTransform* rect = GetRectTransform();
    if (!rect || _text.empty() || context.alpha <= 0) return;
    Prepare();
    if (!_mesh.GetFont()) return;
    const Rect r = rect->GetRect();
    if (r.width <= 0 || r.height <= 0) return;
    const Transform& t = rect->GetTransform();
    const Vec2 topLeft = context.ToScreen(t.TransformPoint({r.x, r.y + r.height, 0}));
    const Vec2 topRight = context.ToScreen(t.TransformPoint({r.x + r.width, r.y + r.height, 0}));
    // Screen length of the top edge over its length in canvas units: 300 pixels for a 200-unit
    // rect gives 1.5. A distance, not a difference in x, also serves a turned label.
    const float scale = Vec2::Distance(topLeft, topRight) / r.width;
    // Written this way round so that a NaN scale is refused too.
    if (!(scale > 0)) return;
    if (_sprites.empty()) {
        _sheet.clear();
        for (const AssetRef<Sprite>& ref : _spriteAssets) _sheet.push_back(ref.Get());
    }
    const SpriteListSheet sheet(_sprites.empty() ? _sheet : _sprites);
    // The mesh takes y from the top while ToScreen counts from the bottom: on a screen 1080 high,
    // 1000 becomes 80.
    _mesh.Draw(context.batch, {topLeft.x, float(Screen::Height()) - topLeft.y}, scale, context.alpha, &sheet);
}

}  // namespace stage

STAGE_REGISTER_ENUM(stage::TextAlign, "TextAlign",
                    {{"LEFT", stage::TextAlign::LEFT}, {"CENTER", stage::TextAlign::CENTER}, {"RIGHT", stage::TextAlign::RIGHT}})
STAGE_REGISTER_ENUM(stage::TextVerticalAlign, "TextVerticalAlign",
                    {{"TOP", stage::TextVerticalAlign::TOP},
                     {"MIDDLE", stage::TextVerticalAlign::MIDDLE},
                     {"BOTTOM", stage::TextVerticalAlign::BOTTOM}})
STAGE_REGISTER_TYPE(stage::Text, "Text")
