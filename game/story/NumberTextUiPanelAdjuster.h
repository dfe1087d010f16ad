#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace stage {
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// Slides the conversation panel in from below the bottom of the camera's view and out again in
// 0.4 s, holding its backdrop still while the panel moves; leaving ends the conversation.
class NumberTextUiPanelAdjuster : public stage::Component {
public:
    static void Describe(stage::Schema<NumberTextUiPanelAdjuster>& s);

    static constexpr float SLIDE_SECONDS = 0.4f;
    static constexpr float PANEL_Z = -2;

    void ShowDialog();
    void HideDialog();
    bool IsSliding() const;
    stage::Vec3 GetAppearPoint() const { return appearPoint; }
    stage::Vec3 GetDisappearPoint() const { return disappearPoint; }

protected:
    void Start() override;

private:
    stage::Routine PlaceAtStart();
    stage::Routine Slide(bool show);
    void ComputePoints();
    void SetCollider(bool enabled);

    // Configuration
    stage::Ref<stage::Object> background;
    stage::Ref<stage::Object> characterAnim;

    // Run-time state
    stage::Vec3 appearPoint;
    stage::Vec3 disappearPoint;
    stage::Vec3 backgroundPositon;
    bool needToGone = false;
    stage::RoutineHandle _slide;
};

}  // namespace hog
