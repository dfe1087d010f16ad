/*
 * Moves an object's local scale to a target over DURATION. ScaleTo stops a scaling still going,
 * then starts the Scale routine from the scale the object has at that moment, so a replaced one
 * carries on without a jump. On an inactive component it sets the end scale directly.
 */
#include "game/minigames/ScaleAnimation.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace hog {

void ScaleAnimation::Describe(stage::Schema<ScaleAnimation>& s) {
    s.Field("target", &ScaleAnimation::target);
    s.Method("ScaleTo", &ScaleAnimation::ScaleToBound);
}

stage::Object* ScaleAnimation::Target() const { return target.Get() ? target.Get() : GetObject(); }

bool ScaleAnimation::IsScaling() const { return stage::RoutineScheduler::IsRunning(_scaling); }

void ScaleAnimation::ScaleTo(stage::Vec3 scale, std::function<void()> onCompleted) {
    if (IsScaling()) StopRoutine(_scaling);
    stage::Object* object = Target();
    if (!IsActiveAndEnabled()) {
        // Nothing can animate on a hidden object: the end state comes at once.
        object->GetTransform().SetLocalScale(scale);
        if (onCompleted) onCompleted();
        return;
    }
    _scaling = StartRoutine(Scale(object->GetTransform().GetLocalScale(), scale, std::move(onCompleted)));
}

stage::Routine ScaleAnimation::Scale(stage::Vec3 from, stage::Vec3 to, std::function<void()> onCompleted) {
    stage::Ref<stage::Object> object(Target());
    for (float elapsed = 0; elapsed < DURATION; elapsed += stage::Time::DeltaTime()) {
        stage::Object* o = object.Get();
        // The object went away during the wait; the action is dropped.
        if (!o) co_return;
        // From 1 to 2, 0.15 seconds in: 0.15 / 0.6 = 0.25, so the scale is 1.25.
        o->GetTransform().SetLocalScale(stage::Mathf::Lerp(from, to, elapsed / DURATION));
        co_await stage::NextFrame();
    }
    // The loop ends before the full fraction is drawn, so the exact scale is set here.
    if (stage::Object* o = object.Get()) o->GetTransform().SetLocalScale(to);
    if (onCompleted) onCompleted();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ScaleAnimation, "ScaleAnimation")
