#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/assets/AssetRef.h"

namespace stage {

class Sprite;

// What a skeletal figure plays, whether drawn in the world or in the interface: the rig loaded
// from its path (again when the path changes), its pose and tracks, and the pictures of its
// attachments by path.
class SkeletonFigure {
public:
    // Loads the rig when first needed or when its path changed, with its starting skin and
    // animation; false without a rig. `reloaded` tells the caller a new rig was set up now.
    bool Ready(const AssetRef<SkeletonData>& rig, const std::string& skin, const std::string& animation, bool loop,
               bool* reloaded = nullptr);

    // Valid only after Ready returned true.
    SkeletonPose& Pose() { return *_pose; }
    AnimationState& State() { return *_state; }
    SkeletonPose* PosePtr() { return _pose.get(); }
    AnimationState* StatePtr() { return _state.get(); }

    // Moves the tracks on and poses the figure from them.
    void Advance(float seconds);
    // The picture at a path; a missing one is remembered, so it is reported once, not every frame.
    std::shared_ptr<Sprite> SpriteOf(const std::string& path);

private:
    std::string _loadedPath;
    bool _tried = false;
    std::unique_ptr<SkeletonPose> _pose;
    std::unique_ptr<AnimationState> _state;
    std::map<std::string, std::shared_ptr<Sprite>> _sprites;
};

}  // namespace stage
