#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace stage {

// A rig as authored: bones in a hierarchy, slots that show one attachment (a sprite) each, skins
// that name which sprites the attachments use (the game swaps skins by language code), and named
// animations that key bones and slots. Our own JSON format; see docs/content.md.
struct SkeletonData {
    struct Bone {
        std::string name;
        int parent = -1;  // index into bones; parents come before their children
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    };
    struct Slot {
        std::string name;
        int bone = 0;
        std::string attachment;  // shown in the setup pose; empty for none
        Color color = Color::White();
    };
    struct Attachment {
        std::string sprite;  // resource path of the picture
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    };
    // slot name -> attachment name -> attachment
    using Skin = std::map<std::string, std::map<std::string, Attachment>>;

    struct FloatKey {
        float time = 0;
        float value = 0;
    };
    struct PairKey {
        float time = 0;
        float x = 0, y = 0;
    };
    struct AttachmentKey {
        float time = 0;
        std::string name;
    };
    struct ColorKey {
        float time = 0;
        Color color;
    };
    struct BoneTimeline {
        int bone = 0;
        std::vector<FloatKey> rotate;     // degrees added to the setup rotation
        std::vector<PairKey> translate;   // added to the setup position
        std::vector<PairKey> scale;       // multiplies the setup scale
    };
    struct SlotTimeline {
        int slot = 0;
        std::vector<AttachmentKey> attachment;
        std::vector<ColorKey> color;
    };
    struct Event {
        float time = 0;
        std::string name;
    };
    struct Animation {
        std::string name;
        float duration = 0;
        std::vector<BoneTimeline> bones;
        std::vector<SlotTimeline> slots;
        std::vector<Event> events;
    };

    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::map<std::string, Skin> skins;
    std::map<std::string, Animation> animations;

    // Parses our rig JSON; absent with a reason in `error` when it is not a valid rig.
    static std::shared_ptr<SkeletonData> Parse(std::string_view json, std::string* error = nullptr);

    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const Animation* FindAnimation(std::string_view name) const;
    // The attachment in this skin, else in the "default" skin.
    const Attachment* FindAttachment(const std::string& skin, const std::string& slot, const std::string& name) const;
};

}  // namespace stage
