#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Schema.h"

namespace stage {

// The named states an animator can play, each a clip named by its resource path; a state is
// called by its clip's name. A data asset ("<path>.asset.json", type "AnimatorController"), so
// many animated objects share one:
//
//   {"type": "AnimatorController", "states": ["Anim/Chest/idle", "Anim/Chest/open"]}
class AnimatorController : public DataAsset {
public:
    static void Describe(Schema<AnimatorController>& s);

    std::vector<AssetRef<AnimationClip>> states;

    // The clip of the state with this name; null when there is none (or its clip is missing).
    std::shared_ptr<AnimationClip> FindState(std::string_view name) const;
    // The first state's name, or "" when no state loads.
    std::string FirstStateName() const;
};

}  // namespace stage
