#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"

namespace stage {
class SpriteRenderer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// Fades a minigame's backdrop picture in to the colour it was drawn with, or out to
// transparent, over a given time, then runs a completion action.
class BlackBackgroundAnimation : public stage::Component {
public:
    static void Describe(stage::Schema<BlackBackgroundAnimation>& s);

    // A time of 0 (or less) applies the end colour at once.
    void Appear(float seconds, std::function<void()> onCompleted = {});
    void Disappear(float seconds, std::function<void()> onCompleted = {});
    void AppearBound(float seconds) { Appear(seconds); }
    void DisappearBound(float seconds) { Disappear(seconds); }

protected:
    void OnEnable() override;

private:
    stage::SpriteRenderer* Picture();
    stage::Routine Fade(stage::Color from, stage::Color to, float seconds, std::function<void()> onCompleted);
    void Run(stage::Color to, float seconds, std::function<void()> onCompleted);

    // Configuration
    stage::Ref<stage::SpriteRenderer> picture;
    // When at least 0: the backdrop appears over this time each time it is shown.
    float appearOnEnable = -1;

    // Run-time state
    bool _hasInitialColor = false;
    stage::Color _initialColor;
    stage::RoutineHandle _fade;
};

}  // namespace hog
