/*
 * Turns a blur amount into a picture and a ring of faint copies, or into the picture alone when
 * sharp.
 */
#include "game/minigames/binoculars/BinocularsView.h"

#include <cmath>

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace hog {

void BinocularsView::Describe(stage::Schema<BinocularsView>& s) {
    s.Field("_picture", &BinocularsView::_picture);
    s.Field("_ghosts", &BinocularsView::_ghosts);
    s.State("_blurRadius", &BinocularsView::_blurRadius);
}

void BinocularsView::SetBlur(const BlurAmount& blur) {
    _blur = blur;
    _blurRadius = blur.radius;
    // With no copies to spread, the picture stays at full strength whatever the radius, as dimming
    // it alone would only darken the view.
    const bool sharp = blur.IsSharp() || _ghosts.empty();
    // The picture and its copies share one picture's worth of light.
    const float share = sharp ? 1.0f : 1.0f / float(_ghosts.size() + 1);
    if (stage::SpriteRenderer* picture = _picture.Get()) {
        stage::Color c = picture->GetColor();
        // The factor 1.6 lifts each layer above its even share: with 4 copies the share is 0.2 and
        // every layer gets alpha 0.32.
        c.a = sharp ? 1.0f : share * 1.6f;
        picture->SetColor(c);
    }
    for (size_t i = 0; i < _ghosts.size(); ++i) {
        stage::SpriteRenderer* ghost = _ghosts[i].Get();
        if (!ghost) continue;
        ghost->GetObject()->SetActive(!sharp);
        if (sharp) continue;
        // Copies stand at equal angles, 4 of them at 0, 90, 180 and 270 degrees. Radius 20 with
        // stepX 0.5 puts the first 0.1 units to the right.
        const float angle = 6.2831853f * float(i) / float(_ghosts.size());
        const float reach = float(blur.radius) / 100.0f;
        ghost->GetTransform().SetLocalPosition({std::cos(angle) * reach * blur.stepX, std::sin(angle) * reach * blur.stepY, 0});
        stage::Color c = ghost->GetColor();
        c.a = share * 1.6f;
        ghost->SetColor(c);
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::BinocularsView, "BinocularsView")
