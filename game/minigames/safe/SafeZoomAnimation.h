#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace stage {
class Object;
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The safe in the room once its hiding place is found: the camera zooms out and holds still, and
// a tap on the safe zooms in on it and opens the safe's minigame.
class SafeZoomAnimation : public stage::Component {
public:
    static void Describe(stage::Schema<SafeZoomAnimation>& s);

    static constexpr float ZOOM_SECONDS = 1.0f;
    static constexpr float FROM_SIZE = 5.0f;
    static constexpr float TO_SIZE = 2.5f;
    static constexpr float CAMERA_DEPTH = -10.0f;
    static constexpr float SETTLE_SECONDS = 1.0f;

    void ZoomSafe();
    bool IsZooming() const { return _zooming; }

protected:
    void OnEnable() override;
    void OnPointerUp(const stage::Pointer& pointer) override;

private:
    stage::Routine Zoom();

    // Configuration
    stage::Ref<stage::Object> minigame;
    stage::Ref<stage::Object> safe;

    // Run-time state
    bool _zooming = false;
    bool _zoomed = false;
};

}  // namespace hog
