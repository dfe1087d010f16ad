/*
 * Picks one uniform scale for the background from the camera's view size, then moves the camera
 * and passes its new place on. The order matters: the scale is applied before the area's world
 * position is read, and the camera is placed before its movement component takes the bounds from
 * it.
 */
#include "game/episode/BackgroundScaler.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/backend/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/episode/CameraMovement.h"
#include "game/episode/GameController.h"

namespace hog {

void BackgroundScaler::Describe(stage::Schema<BackgroundScaler>& s) {
    s.Field("FindableObjectsArea", &BackgroundScaler::FindableObjectsArea);
}

void BackgroundScaler::SetScaleToEpisode() {
    stage::Camera* camera = stage::Camera::Main();
    auto* background = GetComponent<stage::SpriteRenderer>();
    stage::Object* area = FindableObjectsArea.Get();
    auto* areaSprite = area ? area->GetComponent<stage::SpriteRenderer>() : nullptr;
    if (!camera || !background || !background->GetSprite() || !areaSprite || !areaSprite->GetSprite()) {
        stage::Log::Write("BACKGROUND", "nothing to fit: camera, background or area missing");
        return;
    }
    const stage::Vec2 b = background->GetSprite()->GetSize();
    const stage::Vec3 areaScale = area->GetTransform().GetLocalScale();
    const float aw = areaSprite->GetSprite()->GetSize().x * areaScale.x;
    const float ah = areaSprite->GetSprite()->GetSize().y * areaScale.y;
    // The orthographic size is half the view height: size 5 on a 1920 x 1080 screen gives FH 10
    // and FW about 17.8.
    const float FH = 2 * camera->GetOrthographicSize();
    const float FW = FH * float(stage::Screen::Width()) / float(std::max(1, stage::Screen::Height()));
    if (b.x <= 0 || b.y <= 0 || aw <= 0 || ah <= 0) return;

    bool areaMode = true;
    const float widthFit = FW / b.x;
    float scale = widthFit;
    // The width fit stays when the picture still covers the height and the area stays in view. A
    // 20 x 12 picture in a 16 x 9 view scales by 0.8 and is 9.6 high, enough to cover 9.
    if (!(b.y * widthFit >= FH && ah * widthFit <= FH && aw * widthFit <= FW)) {
        const float heightFit = FH / b.y;
        // As written: the width fit's height is compared with the screen width.
        if (ah * heightFit <= FH && aw * heightFit <= FW && b.y * widthFit >= FW) {
            scale = heightFit;
            areaMode = false;
        } else {
            // The area itself sets the scale: as tall as the view, or as wide when that would
            // overflow. A 10 x 3 area in a 16 x 9 view gets 3, which makes it 30 wide, so 1.6 is
            // used.
            scale = FH / ah;
            if (aw * scale > FW) scale = FW / aw;
        }
    }
    GetTransform().SetLocalScale(scale);

    float y = areaMode ? area->GetTransform().GetPosition().y : GetTransform().GetPosition().y;
    const float backgroundBottom = GetTransform().GetPosition().y - b.y * scale / 2;
    // Lifts the camera when its lower edge would fall below the picture's bottom.
    if (y - FH / 2 < backgroundBottom) y = backgroundBottom + FH / 2;
    const stage::Vec3 cameraPosition{0, y, CameraMovement::CAMERA_Z};
    camera->GetTransform().SetPosition(cameraPosition);
    if (auto* movement = camera->GetComponent<CameraMovement>()) {
        // The start position is where ZoomOutCamera returns to; SetBounds reads the camera's
        // transform, so both follow the move.
        movement->SetStartPositionToCamera(cameraPosition);
        movement->SetBounds();
    }
    if (GameController* game = GameController::Instance.Get()) game->StartRoutine(game->LayoutAdjusted());
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::BackgroundScaler, "BackgroundScaler")
