#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace stage {
class SpriteRenderer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// Catches the taps that hit no findable object: shows a miss marker where the player tapped and
// takes ten seconds off when three blind taps come within a second. A press that moves far
// enough becomes a pan of the camera instead.
class ClickDetector : public stage::Component {
public:
    static void Describe(stage::Schema<ClickDetector>& s);

    static constexpr size_t MAX_CLICK_TIMES = 3;
    static constexpr double PENALTY_WINDOW = 1.0;

    void Clicked();
    // A found word starts the miss count afresh.
    void WordFounded() { clickTimes.clear(); }
    static bool IsPointerOverUIObject();
    const std::vector<float>& GetClickTimes() const { return clickTimes; }

protected:
    void Awake() override;
    void OnPointerDown(const stage::Pointer& p) override;
    void OnPointerDrag(const stage::Pointer& p) override;
    void OnPointerUp(const stage::Pointer& p) override;

private:
    stage::Routine WrongClickMarker(stage::Vec3 position);
    stage::Vec3 PointerWorldPosition() const;

    // Configuration
    stage::Ref<stage::SpriteRenderer> wrongClickIcon;
    stage::Vec3 dragDiff{15, 15, 15};

    // Run-time state
    std::vector<float> clickTimes;
    stage::RoutineHandle wrongClickRoutine;
    stage::Vec3 clickStartPos;
    bool isDrag = false;
};

}  // namespace hog
