/*
 * Turns world points into viewport and screen points and back for an orthographic camera, and
 * picks the camera in charge. The screen conversions go through the viewport ones, so view size
 * and rotation are handled in a single pair of functions that must stay exact inverses. The
 * setters refuse values that would break that arithmetic or leave an empty depth range.
 */
#include "engine/render/Camera.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/backend/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace stage {

Camera* Camera::Main() {
    static auto* cameras = new std::vector<Camera*>;
    static uint64_t version = 0;
    // The list and its version live across calls, so both must be passed together and neither
    // reset alone.
    World::FindObjectsOfTypeKept(*cameras, version);
    Camera* firstActive = nullptr;
    for (Camera* c : *cameras) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->_main) return c;
        if (!firstActive) firstActive = c;
    }
    return firstActive;
}

void Camera::SetOrthographicSize(float size) {
    // Written as a negated test so that NaN is refused too; the size is a divisor in
    // WorldToViewport.
    if (!(size > 0)) {
        Log::Write("RENDER", "camera orthographic size must be above zero");
        return;
    }
    _orthographicSize = size;
}

float Camera::GetAspect() const { return Screen::Aspect(); }

void Camera::SetClipPlanes(float nearClip, float farClip) {
    // Equal planes and NaN are refused as well, and both old values then stay.
    if (!(farClip > nearClip)) {
        Log::Write("RENDER", "camera far clip must lie beyond the near clip");
        return;
    }
    _nearClip = nearClip;
    _farClip = farClip;
}

Vec3 Camera::WorldToViewport(Vec3 world) const {
    const Transform& t = GetTransform();
    const Vec3 eye = t.GetPosition();
    // Moving to the eye comes before turning back by the rotation; ViewportToWorld undoes these in
    // reverse order.
    const Vec2 view = Mathf::Rotate((world - eye).XY(), -t.GetRotation());
    // With size 5, a point 5 units above an unturned camera gives 5 / 10 + 0.5 = 1, the top edge.
    return {view.x / (2 * GetHalfWidth()) + 0.5f, view.y / (2 * _orthographicSize) + 0.5f, world.z - eye.z};
}

Vec3 Camera::ViewportToWorld(Vec3 viewport) const {
    const Transform& t = GetTransform();
    const Vec3 eye = t.GetPosition();
    const Vec2 view{(viewport.x - 0.5f) * 2 * GetHalfWidth(), (viewport.y - 0.5f) * 2 * _orthographicSize};
    const Vec2 world = Mathf::Rotate(view, t.GetRotation()) + eye.XY();
    return {world.x, world.y, eye.z + viewport.z};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    const Vec3 v = WorldToViewport(world);
    return {v.x * float(Screen::Width()), v.y * float(Screen::Height()), v.z};
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    return ViewportToWorld({screen.x / float(Screen::Width()), screen.y / float(Screen::Height()), screen.z});
}


void Camera::Describe(Schema<Camera>& s) {
    s.Field("orthographicSize", &Camera::_orthographicSize);
    s.Field("nearClip", &Camera::_nearClip);
    s.Field("farClip", &Camera::_farClip);
    s.Field("backgroundColor", &Camera::_background);
    s.Field("main", &Camera::_main);
}

}  // namespace stage

STAGE_REGISTER_TYPE(stage::Camera, "Camera")
