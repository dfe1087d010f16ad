/*
 * Moves its object to a target's position plus an offset at the moment it is enabled; later target
 * moves are not followed, and without a target nothing changes.
 */
#include "game/episode/FollowObject.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"

namespace hog {

void FollowObject::Describe(stage::Schema<FollowObject>& s) {
    s.Field("_follow", &FollowObject::_follow);
    s.Field("_offset", &FollowObject::_offset);
}

void FollowObject::OnEnable() {
    if (stage::Object* target = _follow.Get()) {
        GetTransform().SetPosition(target->GetTransform().GetPosition() + _offset);
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::FollowObject, "FollowObject")
