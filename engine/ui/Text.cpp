#include "engine/ui/Text.h"

#include <cmath>

#include "engine/backend/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace stage {

namespace {

// A label's sprite list as the text drawer looks sprites up.
class SpriteListSheet : public InlineSpriteSheet {
public:
    explicit SpriteListSheet(const std::vector<std::shared_ptr<Sprite>>& sprites) : _sprites(sprites) {}

    bool Lookup(int index, SDL_Texture*& texture, float rect[4]) const override {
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
    const std::vector<std::shared_ptr<Sprite>>& _sprites;
};

}  // namespace

void Text::SetFontSize(float size) {
    TextSettings s = _mesh.GetSettings();
    s.fontSize = size > 0 ? size : s.fontSize;
    _mesh.SetSettings(s);
}

void Text::SetAlignment(TextAlign horizontal, TextVerticalAlign vertical) {
    TextSettings s = _mesh.GetSettings();
    s.align = horizontal;
    s.verticalAlign = vertical;
    _mesh.SetSettings(s);
}

void Text::SetWrap(bool wrap) {
    TextSettings s = _mesh.GetSettings();
    s.wrap = wrap;
    _mesh.SetSettings(s);
}

void Text::SetAutoSize(bool autoSize, float minSize, float maxSize) {
    TextSettings s = _mesh.GetSettings();
    s.autoSize = autoSize;
    s.minSize = minSize;
    s.maxSize = maxSize < minSize ? minSize : maxSize;
    _mesh.SetSettings(s);
}

void Text::SetLineSpacing(float spacing) {
    TextSettings s = _mesh.GetSettings();
    s.lineSpacing = spacing;
    _mesh.SetSettings(s);
}

void Text::Prepare() {
    const RectTransform* rect = GetRectTransform();
    const Rect r = rect ? rect->GetRect() : Rect{};
    _mesh.SetBox({std::max(0.0f, r.width), std::max(0.0f, r.height)});
    _mesh.SetColor(GetColor() * GetStateTint());
}

const TextLayoutResult& Text::GetLayout() {
    Prepare();
    return _mesh.Layout();
}

void Text::DrawUi(UiDrawContext& context) {
    const RectTransform* rect = GetRectTransform();
    if (!rect || !GetFont() || GetText().empty() || context.alpha <= 0) return;
    Prepare();
    const Rect r = rect->GetRect();
    if (r.width <= 0 || r.height <= 0) return;
    const Transform& t = rect->GetTransform();
    const Vec2 topLeft = context.ToScreen(t.TransformPoint({r.x, r.y + r.height, 0}));
    const Vec2 topRight = context.ToScreen(t.TransformPoint({r.x + r.width, r.y + r.height, 0}));
    const float scale = Vec2::Distance(topLeft, topRight) / r.width;
    if (!(scale > 0)) return;
    // The text drawer takes rows from the top and draws at once: send what is batched first.
    context.batch.Flush();
    const SpriteListSheet sheet(_sprites);
    _mesh.Draw(context.batch.GetRenderer(), {topLeft.x, float(Screen::Height()) - topLeft.y}, scale, context.alpha,
               &sheet);
}

}  // namespace stage
