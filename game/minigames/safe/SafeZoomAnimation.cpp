/*
 * Moves the camera in on the safe after a tap and then starts its minigame. Enabling the component
 * zooms the room camera out and blocks its updates, so that the Zoom routine can drive the main
 * camera alone. Zoom glides to the target, activates the minigame, notifies the episode and puts
 * the camera back. _zooming and _zoomed let this happen once.
 */
#include "game/minigames/safe/SafeZoomAnimation.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/episode/CameraMovement.h"
#include "game/flow/Episode.h"

namespace hog {

void SafeZoomAnimation::Describe(stage::Schema<SafeZoomAnimation>& s) {
    s.Field("minigame", &SafeZoomAnimation::minigame);
    s.Field("safe", &SafeZoomAnimation::safe);
    s.Method("ZoomSafe", &SafeZoomAnimation::ZoomSafe);
}

void SafeZoomAnimation::OnEnable() {
    if (CameraMovement* camera = CameraMovement::Instance.Get()) {
        camera->ZoomOutCamera();
        camera->BlockUpdateFuncs(true);
    }
}

void SafeZoomAnimation::OnPointerUp(const stage::Pointer&) { ZoomSafe(); }

void SafeZoomAnimation::ZoomSafe() {
    // _zoomed is never cleared here, so taps after the first zoom do nothing.
    if (_zooming || _zoomed) return;
    _zooming = true;
    StartRoutine(Zoom());
}

stage::Routine SafeZoomAnimation::Zoom() {
    stage::Camera* camera = stage::Camera::Main();
    const stage::Vec3 startPosition = camera ? camera->GetTransform().GetPosition() : stage::Vec3{};
    const stage::Object* target = safe.Get() ? safe.Get() : GetObject();
    stage::Vec3 to = target->GetTransform().GetPosition();
    // The depth is fixed, so the camera does not slide into the safe's own plane.
    to.z = CAMERA_DEPTH;
    for (float elapsed = 0; elapsed < ZOOM_SECONDS; elapsed += stage::Time::DeltaTime()) {
        // Fetched again after each wait, as the main camera may have changed or gone. Halfway, at
        // t = 0.5, the size is 3.75.
        if ((camera = stage::Camera::Main())) {
            const float t = elapsed / ZOOM_SECONDS;
            camera->SetOrthographicSize(stage::Mathf::Lerp(FROM_SIZE, TO_SIZE, t));
            camera->GetTransform().SetPosition(stage::Mathf::Lerp(startPosition, to, t));
        }
        co_await stage::NextFrame();
    }
    if ((camera = stage::Camera::Main())) {
        camera->SetOrthographicSize(TO_SIZE);
        camera->GetTransform().SetPosition(to);
    }
    _zoomed = true;
    _zooming = false;
    if (stage::Object* root = minigame.Get()) root->SetActive(true);
    if (Episode* episode = stage::World::FindObjectOfType<Episode>()) episode->OnEnableDialog();
    if ((camera = stage::Camera::Main())) {
        // The position returns to the one read at the start, the size to the constant FROM_SIZE.
        camera->GetTransform().SetPosition(startPosition);
        camera->SetOrthographicSize(FROM_SIZE);
    }
    co_await stage::Wait(SETTLE_SECONDS);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::SafeZoomAnimation, "SafeZoomAnimation")
