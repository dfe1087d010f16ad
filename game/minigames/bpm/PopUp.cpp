/*
 * Scales a dialog between zero and its full size, with or without an animation. FullScale must be
 * read before the first Open, which sets the scale to zero.
 */
#include "game/minigames/bpm/PopUp.h"

#include "engine/core/Object.h"
#include "game/minigames/ScaleAnimation.h"

namespace hog {

stage::Vec3 PopUp::FullScale(const stage::Object& dialog) {
    const stage::Vec3 scale = dialog.GetTransform().GetLocalScale();
    // Only x and y count: (0, 0, 1) becomes (1, 1, 1), while (0.5, 0, 1) is kept.
    return scale.x == 0 && scale.y == 0 ? stage::Vec3{1, 1, 1} : scale;
}

void PopUp::Open(stage::Object& dialog, ScaleAnimation* scale, stage::Vec3 full) {
    dialog.SetActive(true);
    dialog.GetTransform().SetLocalScale(stage::Vec3{0, 0, 0});
    if (scale) {
        scale->ScaleTo(full);
    } else {
        dialog.GetTransform().SetLocalScale(full);
    }
}

// The dialog is left active at scale zero; hiding it is up to onClosed.
void PopUp::Close(stage::Object& dialog, ScaleAnimation* scale, std::function<void()> onClosed) {
    if (scale) {
        scale->ScaleTo(stage::Vec3{0, 0, 0}, std::move(onClosed));
        return;
    }
    dialog.GetTransform().SetLocalScale(stage::Vec3{0, 0, 0});
    if (onClosed) onClosed();
}

}  // namespace hog
