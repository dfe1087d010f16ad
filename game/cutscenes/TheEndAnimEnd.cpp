/*
 * Switches off the animator beside this component when AnimationEnded is called by its registered
 * name; an object without an animator is left as it is.
 */
#include "game/cutscenes/TheEndAnimEnd.h"

#include "engine/anim/Animator.h"
#include "engine/assets/TypeRegistry.h"

namespace hog {

void TheEndAnimEnd::Describe(stage::Schema<TheEndAnimEnd>& s) { s.Method("AnimationEnded", &TheEndAnimEnd::AnimationEnded); }

void TheEndAnimEnd::AnimationEnded() {
    if (stage::Animator* animator = GetComponent<stage::Animator>()) animator->SetEnabled(false);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::TheEndAnimEnd, "TheEndAnimEnd")
