/*
 * Stamps copies of a template at this object's position at a fixed interval and runs a fading
 * coroutine for each, which ends once the copy's scheduled destruction empties its handle.
 */
#include "game/tutorials/ToolTutotialShadowAnimation.h"

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UiGraphic.h"

namespace hog {

void ToolTutotialShadowAnimation::Describe(stage::Schema<ToolTutotialShadowAnimation>& s) {
    s.Field("arrowTemplate", &ToolTutotialShadowAnimation::arrowTemplate);
    s.Field("intervalOfCreateNewItem", &ToolTutotialShadowAnimation::intervalOfCreateNewItem);
    s.State("time", &ToolTutotialShadowAnimation::time);
}

void ToolTutotialShadowAnimation::Update() {
    time += stage::Time::DeltaTime();
    if (time < intervalOfCreateNewItem) return;
    // The excess is dropped, so a frame makes at most one copy: with 0.02 s frames and a 0.05 s
    // interval, one appears every third frame.
    time = 0;
    stage::Object* source = arrowTemplate.Get();
    if (!source) return;
    stage::Object* copy = stage::Resources::Instantiate(*source, source->GetParent());
    if (!copy) return;
    copy->GetTransform().SetPosition(GetTransform().GetPosition());
    copy->SetActive(true);
    stage::World::Destroy(copy, COPY_LIFETIME_SECONDS);
    StartRoutine(Fade(stage::Ref<stage::Object>(copy)));
}

stage::Routine ToolTutotialShadowAnimation::Fade(stage::Ref<stage::Object> copy) {
    co_await stage::NextFrame();
    while (copy) {
        for (auto* graphic : copy->GetComponentsInChildren<stage::UiGraphic>(true)) {
            // At 5 per second an alpha of 1 reaches 0 in 0.2 s, half of the copy's 0.4 s life.
            graphic->SetAlpha(graphic->GetColor().a - FADE_PER_SECOND * stage::Time::DeltaTime());
        }
        co_await stage::NextFrame();
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ToolTutotialShadowAnimation, "ToolTutotialShadowAnimation")
