/*
 * Moves and zooms an orthographic camera from touch, wheel and drag input. A drag writes only a
 * target position; Update changes the zoom, and LateUpdate holds the target inside the bounds for
 * that zoom and eases the camera toward it. SetBounds takes the edges from wherever the camera
 * stands, so it belongs after the camera is put at the full view. Blocking stops dragging, zooming
 * and easing together, which leaves a routine free to move the camera.
 */
#include "game/episode/CameraMovement.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/backend/Screen.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/menus/DialogsController.h"
#include "game/tutorials/TutorialManager.h"

namespace hog {

void CameraMovement::Describe(stage::Schema<CameraMovement>& s) {
    s.Field("mainCamera", &CameraMovement::mainCamera);
    s.Field("customZoom", &CameraMovement::customZoom);
    s.Field("zoomModifierSpeed", &CameraMovement::zoomModifierSpeed);
    s.Field("duration", &CameraMovement::duration);
    s.State("userUseZoom", &CameraMovement::userUseZoom);
    s.State("needToBlockUpdateFuncs", &CameraMovement::needToBlockUpdateFuncs);
    s.State("position", &CameraMovement::position);
    s.State("startPosition", &CameraMovement::startPosition);
    s.State("zoomTutorialIsActive", &CameraMovement::zoomTutorialIsActive);
    s.Method("ZoomOutCamera", &CameraMovement::ZoomOutCamera);
}

// Only the instance that claims the slot goes on. The camera is the assigned one, else the one on
// this object, else the main camera. The target starts at the camera's position instead of the
// origin.
void CameraMovement::Awake() {
    if (!stage::ClaimSingleInstance(Instance, this)) return;
    if (!mainCamera) mainCamera = GetComponent<stage::Camera>();
    if (!mainCamera) mainCamera = stage::Camera::Main();
    if (stage::Camera* c = Cam()) position = c->GetTransform().GetPosition();
}

stage::Camera* CameraMovement::Cam() const { return mainCamera.Get(); }

// The block is a flag, not a count: one call with false lifts it however many calls set it.
// Multi-touch is switched for the input as a whole, so it stays off until the block is lifted.
void CameraMovement::BlockUpdateFuncs(bool block) {
    needToBlockUpdateFuncs = block;
    stage::Input::SetMultiTouchEnabled(!block);
}

// Jumps instead of easing. The target and velocity are reset along with the camera, otherwise
// LateUpdate would glide back toward the old target. SetBounds comes last because it reads the new
// size and position.
void CameraMovement::ZoomOutCamera() {
    stage::Camera* c = Cam();
    if (!c) return;
    c->SetOrthographicSize(MAX_SIZE);
    c->GetTransform().SetPosition(startPosition);
    position = startPosition;
    velocity = {};
    SetBounds();
}

// Size 5 on a 1920 x 1080 screen gives a half width of about 8.9, so a camera at x 0 gets edges at
// -8.9 and 8.9. The limit is in x for left and right, and in y for top and bottom.
void CameraMovement::SetBounds() {
    stage::Camera* c = Cam();
    if (!c) return;
    const stage::Vec3 p = c->GetTransform().GetPosition();
    const float s = c->GetOrthographicSize();
    const float w = s * float(stage::Screen::Width()) / float(std::max(1, stage::Screen::Height()));
    leftBound = {p.x - w, p.y, 0};
    rightBound = {p.x + w, p.y, 0};
    topBound = {p.x, p.y + s, 0};
    bottomBound = {p.x, p.y - s, 0};
}

// Fixes the two anchors of a drag, the pointer's screen point and the camera's place.
// LeftMouseDrag measures from them, so this has to run at the start of each drag.
void CameraMovement::MouseDownAction() {
    hit_position = stage::Input::PointerPosition();
    if (stage::Camera* c = Cam()) camera_position = c->GetTransform().GetPosition();
}

void CameraMovement::LeftMouseDrag() {
    if (needToBlockUpdateFuncs) return;
    // A pan needs one pointer: the first finger of a pinch drags too, and a pinch lasts until
    // the last finger is lifted. The touch count is read here because the drag comes before
    // this frame's update notices the second finger.
    if (userUseZoom || stage::Input::TouchCount() > 1) return;
    stage::Camera* c = Cam();
    if (!c) return;
    current_position = stage::Input::PointerPosition();
    // The distance from the camera to the plane z = 0: a camera at z -10 gives 10.
    const float depth = -c->GetTransform().GetPosition().z;
    const stage::Vec3 now = c->ScreenToWorld({current_position.x, current_position.y, depth});
    const stage::Vec3 then = c->ScreenToWorld({hit_position.x, hit_position.y, depth});
    // Both points are read with the camera where it is now, so only the pointer's move counts.
    stage::Vec3 target = camera_position - (now - then);
    // Limits only the camera's centre; LateUpdate narrows this by half the view. The camera goes
    // against the pointer: from x 1, a move of 2 units to the right gives a target of -1.
    target.x = stage::Mathf::Clamp(target.x, leftBound.x, rightBound.x);
    target.y = stage::Mathf::Clamp(target.y, bottomBound.y, topBound.y);
    target.z = CAMERA_Z;
    position = target;
}

void CameraMovement::Update() {
    if (needToBlockUpdateFuncs) return;
    stage::Camera* c = Cam();
    if (!c) return;
    const auto* dialogs = stage::World::FindObjectOfType<DialogsController>();
    // An open dialog stops zooming, while LateUpdate still eases the camera to its target.
    if (dialogs && dialogs->GetThereIsAnOpenedDialog()) return;
    if (stage::Input::PointerReleased()) userUseZoom = false;
    const int touches = stage::Input::TouchCount();
    if (touches != oldTouchesCount) oldTouchesCount = touches;
    float size = c->GetOrthographicSize();
    // Three or more touches count as neither case and leave the size as it was.
    const bool pinching = touches == 2 || (touches < 2 && stage::Input::PinchDelta() != 0);
    if (pinching && zoomTutorialIsActive) {
        // The first pinch (or wheel turn on a desktop) ends the zoom lesson.
        zoomTutorialIsActive = false;
        if (auto* tutorial = stage::World::FindObjectOfType<TutorialManager>()) tutorial->HideZoomTutorial();
    }
    if (touches == 2) {
        userUseZoom = true;
        const stage::Touch t1 = stage::Input::GetTouch(0);
        const stage::Touch t2 = stage::Input::GetTouch(1);
        // A finger's previous place is its position less this frame's movement. Comparing the old
        // gap with the new one gives the direction of the zoom; zoomModifier gives only the
        // amount.
        firstTouchPrevPosition = stage::Vec3(t1.position - t1.deltaPosition, 0);
        secondTouchPrevPosition = stage::Vec3(t2.position - t2.deltaPosition, 0);
        touchedPrevPosDifference = stage::Vec3::Distance(firstTouchPrevPosition, secondTouchPrevPosition);
        touchedCurPosDifference = stage::Vec2::Distance(t1.position, t2.position);
        // Fingers moving by (5, 0) and (-5, 0) differ by 10, which at speed 0.01 changes the size
        // by 0.1. Fingers moving alike differ by 0 and do not zoom.
        zoomModifier = (t1.deltaPosition - t2.deltaPosition).Length() * zoomModifierSpeed;
        if (touchedPrevPosDifference > touchedCurPosDifference) size += zoomModifier;
        if (touchedPrevPosDifference < touchedCurPosDifference) size -= zoomModifier;
    } else if (touches < 2 && stage::Input::PinchDelta() != 0) {
        // The wheel and a trackpad pinch: positive is fingers apart, zooming in.
        zoomModifier = std::abs(stage::Input::PinchDelta()) * zoomModifierSpeed;
        size += stage::Input::PinchDelta() > 0 ? -zoomModifier : zoomModifier;
    }
    // Written even without a pinch, so a size set elsewhere is also brought into the range.
    c->SetOrthographicSize(stage::Mathf::Clamp(size, MIN_SIZE, MAX_SIZE));
}

void CameraMovement::LateUpdate() {
    if (needToBlockUpdateFuncs) return;
    stage::Camera* c = Cam();
    if (!c) return;
    const float s = c->GetOrthographicSize();
    const float w = s * float(stage::Screen::Width()) / float(std::max(1, stage::Screen::Height()));
    // Keeps the whole view inside the edges. With vertical edges at -5 and 5, size 3 lets y run
    // from -2 to 2, and size 5 holds it at 0.
    position.x = stage::Mathf::Clamp(position.x, leftBound.x + w, rightBound.x - w);
    position.y = stage::Mathf::Clamp(position.y, bottomBound.y + s, topBound.y - s);
    position.z = CAMERA_Z;
    const stage::Vec3 now = c->GetTransform().GetPosition();
    // SmoothDamp carries its speed from frame to frame in velocity, so that has to be a field and
    // not a local.
    c->GetTransform().SetPosition(
        stage::Mathf::SmoothDamp(now, position, velocity, SMOOTH_TIME, stage::Time::DeltaTime()));
}

// The block keeps LateUpdate from pulling the camera back while the routine places it. It stays on
// after the move, until BlockUpdateFuncs(false) is called.
void CameraMovement::MoveCameraToTheEndArea(stage::Object* top) {
    BlockUpdateFuncs(true);
    if (!top) return;
    StartRoutine(MoveToEndArea(top->GetTransform().GetPosition()));
}

stage::Routine CameraMovement::MoveToEndArea(stage::Vec3 target) {
    stage::Camera* c = Cam();
    if (!c) co_return;
    const stage::Vec3 from{c->GetTransform().GetPosition().x, c->GetTransform().GetPosition().y, CAMERA_Z};
    // Puts the target point on the view's top edge: a target at y 8 with size 5 places the camera
    // at y 3.
    const stage::Vec3 to{target.x, target.y - c->GetOrthographicSize(), CAMERA_Z};
    for (float elapsed = 0; elapsed < 1; elapsed += stage::Time::DeltaTime()) {
        c->GetTransform().SetPosition(stage::Mathf::Lerp(from, to, elapsed / 1));
        co_await stage::NextFrame();
        // Looked up again after each wait, because the camera may be gone by the next frame.
        if (!(c = Cam())) co_return;
    }
    // The loop ends without drawing the last step, so the exact end position is set here.
    c->GetTransform().SetPosition(to);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::CameraMovement, "CameraMovement")
