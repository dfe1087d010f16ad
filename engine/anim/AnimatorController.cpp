/*
 * Looks up an animator's clips by walking the state list in its authored order, passing over
 * entries that give no clip.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/assets/TypeRegistry.h"

namespace stage {

void AnimatorController::Describe(Schema<AnimatorController>& s) { s.Field("states", &AnimatorController::states); }

std::shared_ptr<AnimationClip> AnimatorController::FindState(std::string_view name) const {
    for (const AssetRef<AnimationClip>& state : states) {
        std::shared_ptr<AnimationClip> clip = state.Get();
        // Two states with clips of the same name cannot both be reached: the earlier one in the
        // list answers.
        if (clip && clip->GetName() == name) return clip;
    }
    return nullptr;
}

std::string AnimatorController::FirstStateName() const {
    for (const AssetRef<AnimationClip>& state : states) {
        if (std::shared_ptr<AnimationClip> clip = state.Get()) return clip->GetName();
    }
    return {};
}

}  // namespace stage

STAGE_REGISTER_TYPE(stage::AnimatorController, "AnimatorController")
