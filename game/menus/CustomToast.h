#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace stage {
class Text;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// A short message that slides up into view from below its canvas, stays a second and slides
// back (the market's "not enough coins"). A request while it is moving is ignored.
class CustomToast : public stage::Component {
public:
    static void Describe(stage::Schema<CustomToast>& s);

    static constexpr float MOVE_SECONDS = 0.5f;
    static constexpr float SHOW_SECONDS = 1;

    void ShowToastWithText();
    bool IsAnimationStarted() const { return animationStarted; }

protected:
    void OnDisable() override;

private:
    stage::Routine Slide();

    stage::Ref<stage::Text> toastText;
    bool animationStarted = false;
    // Where the toast rests out of view, read at its first showing.
    stage::Vec2 _restPosition;
    bool _hasRestPosition = false;
};

}  // namespace hog
