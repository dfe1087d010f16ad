#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace stage {

template <class T>
class Schema;

// An orthographic view of the world: it looks along +z from its object's position, turned by the
// object's rotation about z. The orthographic size is half the view height in world units; the
// width follows the screen's aspect. Screen points are pixels from the lower-left corner, with z
// the distance along the view axis (a world point's z minus the camera's z).
class Camera : public Component {
public:
    static void Describe(Schema<Camera>& s);
    static constexpr float DEFAULT_SIZE = 5;

    // The first active camera marked main; else the first active camera; else null.
    static Camera* Main();

    bool IsMain() const { return _main; }
    void SetMain(bool main) { _main = main; }

    float GetOrthographicSize() const { return _orthographicSize; }
    // Sizes of zero or less are refused (kept as they were).
    void SetOrthographicSize(float size);
    float GetAspect() const;
    // Visible half-width in world units.
    float GetHalfWidth() const { return _orthographicSize * GetAspect(); }

    // Depth range drawn, along the view axis. The default reaches far beyond z = 90 from z = −10.
    float GetNearClip() const { return _nearClip; }
    float GetFarClip() const { return _farClip; }
    void SetClipPlanes(float nearClip, float farClip);
    bool IsDepthVisible(float depth) const { return depth >= _nearClip && depth <= _farClip; }

    Color GetBackgroundColor() const { return _background; }
    void SetBackgroundColor(Color color) { _background = color; }

    // Pixels (lower-left origin) with z = depth, and back.
    Vec3 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec3 screen) const;
    // The same in the 0..1 viewport square.
    Vec3 WorldToViewport(Vec3 world) const;
    Vec3 ViewportToWorld(Vec3 viewport) const;

private:
    float _orthographicSize = DEFAULT_SIZE;
    float _nearClip = 0.3f;
    float _farClip = 1000;
    Color _background{0, 0, 0, 1};
    bool _main = false;
};

}  // namespace stage
