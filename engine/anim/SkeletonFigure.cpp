/*
 * Owns the pose, tracks and pictures of one rig and rebuilds them when the rig's path changes.
 * Ready must succeed before the pose or state is used; Advance then moves the tracks and writes
 * them into the pose.
 */
#include "engine/anim/SkeletonFigure.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace stage {

bool SkeletonFigure::Ready(const AssetRef<SkeletonData>& rig, const std::string& skin, const std::string& animation,
                           bool loop, bool* reloaded) {
    if (reloaded) *reloaded = false;
    // Loaded, or already failed (reported once by the resource layer).
    if (_tried && _loadedPath == rig.Path()) return _pose != nullptr;
    // Recorded before loading, so a failed path is not tried again on every call. The old pose
    // goes too, so failure leaves nothing stale to draw.
    _tried = true;
    _loadedPath = rig.Path();
    _pose.reset();
    _state.reset();
    _sprites.clear();
    if (reloaded) *reloaded = true;
    std::shared_ptr<const SkeletonData> data = rig.Get();
    if (!data) return false;
    _pose = std::make_unique<SkeletonPose>(data);
    _state = std::make_unique<AnimationState>(data);
    if (!skin.empty() && !_pose->SetSkin(skin)) {
        Log::Write("ANIM", "rig '" + _loadedPath + "' has no skin '" + skin + "'");
    }
    // Applied at once, so a figure drawn before its first update already shows the animation's
    // start.
    if (!animation.empty() && _state->SetAnimation(0, animation, loop)) _state->Apply(*_pose);
    return true;
}

void SkeletonFigure::Advance(float seconds) {
    if (!_state) return;
    _state->Update(seconds);
    // A completion callback may have replaced the rig.
    if (_state && _pose) _state->Apply(*_pose);
}

std::shared_ptr<Sprite> SkeletonFigure::SpriteOf(const std::string& path) {
    auto it = _sprites.find(path);
    if (it != _sprites.end()) return it->second;
    std::shared_ptr<Sprite> sprite = path.empty() ? nullptr : Resources::Load<Sprite>(path);
    _sprites.emplace(path, sprite);
    return sprite;
}

}  // namespace stage
