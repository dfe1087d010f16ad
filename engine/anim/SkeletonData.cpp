/*
 * Turns rig JSON into the bone, slot, skin and animation tables that poses and tracks read, and
 * finds entries in them by name. Parse works in dependency order: bones, then slots, then skins
 * and animations, because each part is checked against the names already stored and bone and slot
 * names in slots and timelines become indices. The small readers above it throw on a bad value,
 * and Parse turns the throw into a null result with a reason, so a caller gets a whole rig or
 * none.
 */
#include "engine/anim/SkeletonData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

using Json = nlohmann::json;

// Thrown by the readers and by Parse itself, and caught at the end of Parse, so a failure deep in
// the nested loops needs no return codes.
struct RigError {
    std::string message;
};

// Only a missing key takes the fallback. An explicit null is refused here, whereas Text treats
// null as missing.
float Number(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) throw RigError{std::string("'") + key + "' must be a number"};
    const float v = it->get<float>();
    // Infinity or NaN in one bone would spread through the arithmetic to whatever hangs from it,
    // so it is stopped at load.
    if (!std::isfinite(v)) throw RigError{std::string("'") + key + "' must be finite"};
    return v;
}

std::string Text(const Json& j, const char* key, const std::string& fallback = {}) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    if (!it->is_string()) throw RigError{std::string("'") + key + "' must be a string"};
    return it->get<std::string>();
}

Color ColorOf(const Json& j, const char* key) {
    const std::string hex = Text(j, key, "#FFFFFFFF");
    auto c = Color::FromHex(hex);
    if (!c) throw RigError{"bad colour '" + hex + "'"};
    return *c;
}

const Json& ArrayAt(const Json& j, const char* key) {
    // Returned by reference, so the empty list must outlive the call; being static, it lets
    // callers loop over a missing key without a special case.
    static const Json empty = Json::array();
    auto it = j.find(key);
    if (it == j.end()) return empty;
    if (!it->is_array()) throw RigError{std::string("'") + key + "' must be a list"};
    return *it;
}

const Json& ObjectAt(const Json& j, const char* key) {
    static const Json empty = Json::object();
    auto it = j.find(key);
    if (it == j.end()) return empty;
    if (!it->is_object()) throw RigError{std::string("'") + key + "' must be an object"};
    return *it;
}

template <class Key>
void SortByTime(std::vector<Key>& keys, float& duration) {
    // Files may list keys in any order. Keys at 0.5, 0 and 1.25 become 0, 0.5, 1.25 and raise a
    // shorter duration to 1.25. The sort is stable, so keys sharing a time keep their order in the
    // file.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    for (const Key& k : keys) {
        if (k.time < 0) throw RigError{"a key has a negative time"};
        duration = std::max(duration, k.time);
    }
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string_view text, std::string* error) {
    auto data = std::make_shared<SkeletonData>();
    try {
        const Json root = Json::parse(text);
        if (!root.is_object()) throw RigError{"a rig is a JSON object"};
        for (const Json& b : ArrayAt(root, "bones")) {
            Bone bone;
            bone.name = Text(b, "name");
            if (bone.name.empty()) throw RigError{"a bone has no name"};
            if (data->FindBone(bone.name) >= 0) throw RigError{"bone '" + bone.name + "' is defined twice"};
            const std::string parent = Text(b, "parent");
            if (!parent.empty()) {
                // Only bones already stored can be found, so a bone naming itself or a later one
                // is refused. That rules out cycles and keeps each parent's index below its
                // child's, which lets a single forward pass over the list meet parents first. A
                // bone without a parent keeps -1.
                bone.parent = data->FindBone(parent);
                if (bone.parent < 0) throw RigError{"bone '" + bone.name + "' names a parent defined after it or not at all"};
            }
            bone.x = Number(b, "x", 0);
            bone.y = Number(b, "y", 0);
            bone.rotation = Number(b, "rotation", 0);
            bone.scaleX = Number(b, "scaleX", 1);
            bone.scaleY = Number(b, "scaleY", 1);
            data->bones.push_back(bone);
        }
        if (data->bones.empty()) throw RigError{"a rig needs at least one bone"};
        for (const Json& s : ArrayAt(root, "slots")) {
            Slot slot;
            slot.name = Text(s, "name");
            if (slot.name.empty() || data->FindSlot(slot.name) >= 0) throw RigError{"a slot has no name or a repeated one"};
            // A slot without a "bone" entry fails here as well: it looks up the empty name, which
            // no stored bone has.
            slot.bone = data->FindBone(Text(s, "bone"));
            if (slot.bone < 0) throw RigError{"slot '" + slot.name + "' names an unknown bone"};
            slot.attachment = Text(s, "attachment");
            slot.color = ColorOf(s, "color");
            data->slots.push_back(slot);
        }
        for (const auto& [skinName, skinJson] : ObjectAt(root, "skins").items()) {
            if (!skinJson.is_object()) throw RigError{"skin '" + skinName + "' must be an object"};
            // Creates the entry even when the skin lists no slots, so an empty skin still exists
            // by name.
            Skin& skin = data->skins[skinName];
            for (const auto& [slotName, attachments] : skinJson.items()) {
                // Misspelled slot names are reported at load; otherwise their sprites would
                // silently never be found.
                if (data->FindSlot(slotName) < 0) throw RigError{"skin '" + skinName + "' names unknown slot '" + slotName + "'"};
                if (!attachments.is_object()) throw RigError{"skin '" + skinName + "' slot '" + slotName + "' must be an object"};
                for (const auto& [attachmentName, a] : attachments.items()) {
                    if (!a.is_object()) throw RigError{"attachment '" + attachmentName + "' must be an object"};
                    Attachment att;
                    att.sprite = Text(a, "sprite");
                    att.x = Number(a, "x", 0);
                    att.y = Number(a, "y", 0);
                    att.rotation = Number(a, "rotation", 0);
                    att.scaleX = Number(a, "scaleX", 1);
                    att.scaleY = Number(a, "scaleY", 1);
                    skin[slotName][attachmentName] = att;
                }
            }
        }
        for (const auto& [animName, a] : ObjectAt(root, "animations").items()) {
            if (!a.is_object()) throw RigError{"animation '" + animName + "' must be an object"};
            Animation anim;
            anim.name = animName;
            for (const auto& [boneName, tl] : ObjectAt(a, "bones").items()) {
                BoneTimeline timeline;
                timeline.bone = data->FindBone(boneName);
                if (timeline.bone < 0) throw RigError{"animation '" + animName + "' keys unknown bone '" + boneName + "'"};
                // A left-out value means no change from the setup pose: 0 for rotation and
                // translation, which are added, but 1 for scale, which is multiplied.
                for (const Json& k : ArrayAt(tl, "rotate")) timeline.rotate.push_back({Number(k, "time", 0), Number(k, "value", 0)});
                for (const Json& k : ArrayAt(tl, "translate"))
                    timeline.translate.push_back({Number(k, "time", 0), Number(k, "x", 0), Number(k, "y", 0)});
                for (const Json& k : ArrayAt(tl, "scale"))
                    timeline.scale.push_back({Number(k, "time", 0), Number(k, "x", 1), Number(k, "y", 1)});
                // The three lists share one duration, so the animation lasts at least until its
                // latest key of any kind, slot keys and events included.
                SortByTime(timeline.rotate, anim.duration);
                SortByTime(timeline.translate, anim.duration);
                SortByTime(timeline.scale, anim.duration);
                anim.bones.push_back(std::move(timeline));
            }
            for (const auto& [slotName, tl] : ObjectAt(a, "slots").items()) {
                SlotTimeline timeline;
                timeline.slot = data->FindSlot(slotName);
                if (timeline.slot < 0) throw RigError{"animation '" + animName + "' keys unknown slot '" + slotName + "'"};
                for (const Json& k : ArrayAt(tl, "attachment")) timeline.attachment.push_back({Number(k, "time", 0), Text(k, "name")});
                for (const Json& k : ArrayAt(tl, "color")) timeline.color.push_back({Number(k, "time", 0), ColorOf(k, "color")});
                SortByTime(timeline.attachment, anim.duration);
                SortByTime(timeline.color, anim.duration);
                anim.slots.push_back(std::move(timeline));
            }
            for (const Json& e : ArrayAt(a, "events")) anim.events.push_back({Number(e, "time", 0), Text(e, "name")});
            SortByTime(anim.events, anim.duration);
            // The authored duration can lengthen the animation but not cut it. With the last key
            // at 1.2, a duration of 2 gives 2, while 1 leaves 1.2.
            anim.duration = std::max(anim.duration, Number(a, "duration", 0));
            data->animations[animName] = std::move(anim);
        }
    } catch (const RigError& e) {
        // The half-filled rig is dropped along with the local pointer; the caller sees only null,
        // plus the reason if it asked for one.
        if (error) *error = e.message;
        return nullptr;
    } catch (const Json::exception& e) {
        if (error) *error = std::string("not valid JSON: ") + e.what();
        return nullptr;
    }
    return data;
}

// Returns an index into the list, or -1. Parse refuses repeated names, so the first match is the
// only one.
int SkeletonData::FindBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) return int(i);
    }
    return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == name) return int(i);
    }
    return -1;
}

const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view name) const {
    // The map is keyed by std::string with the default ordering, which cannot search by a view,
    // hence the copy. The result points into this rig and must not outlive it.
    auto it = animations.find(std::string(name));
    return it == animations.end() ? nullptr : &it->second;
}

const SkeletonData::Attachment* SkeletonData::FindAttachment(const std::string& skin, const std::string& slot,
                                                             const std::string& name) const {
    // The null entry stands for the "default" skin. The fallback is made for each attachment, not
    // for the whole skin: a skin that redefines only a sign's picture still gets the body from
    // "default". An unknown skin name likewise ends up there.
    for (const std::string* skinName : {&skin, static_cast<const std::string*>(nullptr)}) {
        auto s = skins.find(skinName ? *skinName : std::string("default"));
        if (s == skins.end()) continue;
        auto sl = s->second.find(slot);
        if (sl == s->second.end()) continue;
        auto a = sl->second.find(name);
        if (a != sl->second.end()) return &a->second;
    }
    return nullptr;
}

}  // namespace stage
