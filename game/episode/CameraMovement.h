/*
 * Declares a camera component that holds a target position, the edges of the full view and the
 * state of a drag or pinch. Drag handlers change the target, and the frame methods turn it and the
 * input into motion. Other code blocks control, zooms out or sets the bounds through the public
 * methods. The bound getters return what the last SetBounds call stored, not the edges of the
 * current view.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace stage {
class Camera;
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The episode camera: pinch to zoom in (up to twice) and drag to pan inside the zoomed-out view.
// Many episode moments zoom it out and block the player's control while they run.
class CameraMovement : public stage::Component {
public:
    static void Describe(stage::Schema<CameraMovement>& s);

    static inline stage::Ref<CameraMovement> Instance;
    // Orthographic sizes are half the view height, so the larger one is the zoomed-out view.
    static constexpr float MAX_SIZE = 5;
    static constexpr float MIN_SIZE = 2.5f;
    static constexpr float SMOOTH_TIME = 0.05f;
    static constexpr float CAMERA_Z = -10;

    void BlockUpdateFuncs(bool block);
    void ZoomOutCamera();
    // Call it with the camera at the full view: taken while zoomed in, the edges would shrink the
    // area open to panning.
    void SetBounds();
    stage::Vec2 GetLeftBound() const { return leftBound.XY(); }
    stage::Vec2 GetRightBound() const { return rightBound.XY(); }
    stage::Vec2 GetTopBound() const { return topBound.XY(); }
    stage::Vec2 GetBottomBound() const { return bottomBound.XY(); }
    bool GetIsUserUseZoom() const { return userUseZoom; }
    bool IsAfterDrag() const { return isAfterDrag; }
    bool IsBlocked() const { return needToBlockUpdateFuncs; }
    void MouseDownAction();
    void LeftMouseDrag();
    // Stores the place only; the camera goes there at the next ZoomOutCamera.
    void SetStartPositionToCamera(stage::Vec3 p) { startPosition = p; }
    stage::Vec3 GetStartPosition() const { return startPosition; }
    void ZoomInTutorialIsActive(bool active) { zoomTutorialIsActive = active; }
    void MoveCameraToTheEndArea(stage::Object* top);

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    stage::Routine MoveToEndArea(stage::Vec3 target);
    stage::Camera* Cam() const;

    stage::Vec3 leftBound, topBound, rightBound, bottomBound;
    stage::Ref<stage::Camera> mainCamera;
    float customZoom = 0;
    stage::Vec3 firstTouchPrevPosition, secondTouchPrevPosition;
    float touchedPrevPosDifference = 0;
    float touchedCurPosDifference = 0;
    float zoomModifier = 0;
    float zoomModifierSpeed = 0.01f;
    // The first two are screen points, the last a world position.
    stage::Vec3 hit_position, current_position, camera_position;
    float z = 0;
    int oldTouchesCount = 0;
    bool userUseZoom = false;
    bool isAfterDrag = false;
    bool isInDrag = false;
    bool needToBlockUpdateFuncs = false;
    // Where the camera is heading; its transform trails behind while LateUpdate eases it.
    stage::Vec3 position;
    stage::Vec3 startPosition{0, 0, CAMERA_Z};
    stage::Vec3 velocity;
    float duration = 1;
    bool zoomTutorialIsActive = false;
};

}  // namespace hog
