#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/math/Vector.h"

namespace stage {

// One figure's current pose: each bone's local values and world matrix, each slot's attachment
// and colour, and the skin in use.
class SkeletonPose {
public:
    explicit SkeletonPose(std::shared_ptr<const SkeletonData> data);

    struct BonePose {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
        // World matrix in the figure's space: (a b; c d) plus the position.
        float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    };
    struct SlotPose {
        std::string attachment;
        Color color = Color::White();
    };

    const SkeletonData& Data() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& DataPtr() const { return _data; }
    std::vector<BonePose>& Bones() { return _bones; }
    const std::vector<BonePose>& Bones() const { return _bones; }
    const std::vector<SlotPose>& Slots() const { return _slots; }
    std::vector<SlotPose>& Slots() { return _slots; }

    void SetToSetupPose();
    // Sets the skin by name ("" keeps only the default skin); false when the rig lacks it.
    bool SetSkin(const std::string& name);
    const std::string& GetSkin() const { return _skin; }

    // Poses the figure as the animation is at `time` (relative to the setup pose).
    void Apply(const SkeletonData::Animation& animation, float time);
    void UpdateWorld();

    // The attachment slot i shows now, or null.
    const SkeletonData::Attachment* AttachmentOf(size_t slot) const;
    // A point in bone space to figure space.
    Vec2 BoneToFigure(size_t bone, Vec2 local) const;

private:
    std::shared_ptr<const SkeletonData> _data;
    std::vector<BonePose> _bones;
    std::vector<SlotPose> _slots;
    std::string _skin;
};

}  // namespace stage
