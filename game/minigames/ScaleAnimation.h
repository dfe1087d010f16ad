#pragma once
#include <functional>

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

// Grows or shrinks an object of a minigame linearly to a target scale, then runs a completion
// action.
class ScaleAnimation : public stage::Component {
public:
    static void Describe(stage::Schema<ScaleAnimation>& s);

    static constexpr float DURATION = 0.6f;

    // The object is this component's own unless `target` names another.
    void ScaleTo(stage::Vec3 scale, std::function<void()> onCompleted = {});
    void ScaleToBound(float uniform) { ScaleTo({uniform, uniform, uniform}); }
    bool IsScaling() const;

private:
    stage::Routine Scale(stage::Vec3 from, stage::Vec3 to, std::function<void()> onCompleted);
    stage::Object* Target() const;

    // Configuration
    stage::Ref<stage::Object> target;

    // Run-time state
    stage::RoutineHandle _scaling;
};

}  // namespace hog
