/*
 * Follows a conversation with a blow, told by two routines that run side by side. Hit swaps the
 * idle figure for the striking one and starts both Zoom and Shake. Zoom moves the camera and alone
 * carries the scene to OnCutsceneEnd and ShowVictory, while Shake only hides the rolling pin and
 * jolts the camera. They share the main camera without conflict: Zoom writes position and size,
 * Shake writes rotation.
 */
#include "game/cutscenes/SmithHitsIlkaCutscene.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/episode/CameraMovement.h"

namespace hog {

void SmithHitsIlkaCutscene::Describe(stage::Schema<SmithHitsIlkaCutscene>& s) {
    s.Base<Cutscene>();
    s.Field("_zoomPoint", &SmithHitsIlkaCutscene::_zoomPoint);
    s.Field("_SmithAnim", &SmithHitsIlkaCutscene::_SmithAnim);
    s.Field("_rollingPin", &SmithHitsIlkaCutscene::_rollingPin);
    s.Field("_SmithHitAnim", &SmithHitsIlkaCutscene::_SmithHitAnim);
    s.Field("_hitSound", &SmithHitsIlkaCutscene::_hitSound);
    s.Field("_dangerSound", &SmithHitsIlkaCutscene::_dangerSound);
    s.Field("_eyesClosingAnim", &SmithHitsIlkaCutscene::_eyesClosingAnim);
    s.Field("_idleAnimName", &SmithHitsIlkaCutscene::_idleAnimName);
    s.Field("_hitByRollingPinAnim", &SmithHitsIlkaCutscene::_hitByRollingPinAnim);
}

void SmithHitsIlkaCutscene::StartCutscene() {
    SetShown(_SmithHitAnim.Get(), false);
    SetShown(_SmithAnim.Get(), true);
    Play(_SmithAnim.Get(), _idleAnimName, false);
    HideWordsPanel();
    stage::Ref<SmithHitsIlkaCutscene> self(this);
    ShowConversation(CONVERSATION, [self] {
        if (SmithHitsIlkaCutscene* c = self.Get()) c->Hit();
    });
}

void SmithHitsIlkaCutscene::Hit() {
    SetShown(_SmithAnim.Get(), false);
    SetShown(_SmithHitAnim.Get(), true);
    Play(_SmithHitAnim.Get(), _hitByRollingPinAnim, false);
    SetShown(_eyesClosingAnim.Get(), true);
    // The timings are tuned against each other: the zoom takes about 0.6 s, and the shake starts
    // after 0.4 + 0.5 = 0.9 s, early in the 2.5 s hold.
    StartRoutine(Zoom());
    StartRoutine(Shake());
}

stage::Routine SmithHitsIlkaCutscene::Zoom() {
    PlaySound(_dangerSound.Get());
    if (CameraMovement* movement = CameraMovement::Instance.Get()) movement->BlockUpdateFuncs(true);
    stage::Camera* camera = stage::Camera::Main();
    const stage::Object* point = _zoomPoint.Get();
    // Without a camera or a zoom point the movement is skipped, and the hit sound, the hold and
    // the ending still follow.
    if (camera && point) {
        const stage::Vec3 from = camera->GetTransform().GetPosition();
        // Only x and y come from the point; z is fixed at CAMERA_Z so the camera keeps its depth.
        const stage::Vec3 to{point->GetTransform().GetPosition().x, point->GetTransform().GetPosition().y,
                             CameraMovement::CAMERA_Z};
        for (float elapsed = 0; elapsed < ZOOM_SECONDS; elapsed += stage::Time::DeltaTime()) {
            // At 0.3 s, t is 0.5, halfway to the point and halfway between MAX_SIZE and 2.5. The
            // size starts from MAX_SIZE, whatever the camera had before.
            const float t = elapsed / ZOOM_SECONDS;
            camera->GetTransform().SetPosition(stage::Mathf::Lerp(from, to, t));
            camera->SetOrthographicSize(stage::Mathf::Lerp(CameraMovement::MAX_SIZE, ZOOMED_SIZE, t));
            co_await stage::NextFrame();
            if (!(camera = stage::Camera::Main())) co_return;
        }
        // The loop stops before t is sure to reach 1, so the exact end values are written here.
        camera->GetTransform().SetPosition(to);
        camera->SetOrthographicSize(ZOOMED_SIZE);
    }
    PlaySound(_hitSound.Get());
    co_await stage::Wait(HOLD_SECONDS);
    if (CameraMovement* movement = CameraMovement::Instance.Get()) movement->ZoomOutCamera();
    HideWordsPanel();
    co_await stage::Wait(1);
    OnCutsceneEnd();
    ShowVictory();
}

stage::Routine SmithHitsIlkaCutscene::Shake() {
    co_await stage::Wait(0.4);
    SetShown(_rollingPin.Get(), false);
    co_await stage::Wait(0.5);
    // A jolt one way and back: the turn grows with the time into each half. The camera ends
    // level again, as it was.
    const stage::Camera* start = stage::Camera::Main();
    // Remembered before the jolt because the two halves add per-frame steps that need not cancel
    // out when frame times differ.
    const float level = start ? start->GetTransform().GetRotation() : 0;
    for (const float direction : {1.0f, -1.0f}) {
        for (float elapsed = 0; elapsed < SHAKE_SECONDS; elapsed += stage::Time::DeltaTime()) {
            stage::Camera* camera = stage::Camera::Main();
            if (!camera) co_return;
            stage::Transform& t = camera->GetTransform();
            // Each frame adds to the current rotation, so the steps accumulate. At 0.1 s into a
            // half the step is 0.1 * 0.05 / 0.2 = 0.025, and the first step of each half is 0.
            t.SetRotation(t.GetRotation() + direction * elapsed * SHAKE_DEGREES / SHAKE_SECONDS);
            co_await stage::NextFrame();
        }
    }
    if (stage::Camera* camera = stage::Camera::Main()) camera->GetTransform().SetRotation(level);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::SmithHitsIlkaCutscene, "SmithHitsIlkaCutscene")
