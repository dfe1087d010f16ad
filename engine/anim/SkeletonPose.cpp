/*
 * Turns a rig's keyed animation into bone matrices and slot looks for one figure. Apply samples
 * the tracks at a time, combines them with the setup values of the shared rig data and ends in
 * UpdateWorld, whose matrices BoneToFigure then reads. Bones and slots are matched to the rig by
 * index.
 */
#include "engine/anim/SkeletonPose.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace stage {

namespace {

// With keys at 0, 0.5 and 1, time 0.7 gives index 1. An empty list also gives 0, so callers check
// that there are keys before they index with the result.
template <class Key>
size_t KeyBefore(const std::vector<Key>& keys, float time) {
    // The last key at or before `time` (keys are sorted); 0 before the first.
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= time) ++i;
    return i;
}

// Two keys at the same time would divide by zero, so such a span counts as finished and gives 1.
float Progress(float from, float to, float time) { return to > from ? Mathf::Clamp01((time - from) / (to - from)) : 1.0f; }

// Values hold before the first key and after the last. The mix is plain arithmetic with no wrap at
// 360, so from 350 to 10 the halfway value is 180.
float SampleFloat(const std::vector<SkeletonData::FloatKey>& keys, float time) {
    const size_t i = KeyBefore(keys, time);
    if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
    return Mathf::LerpUnclamped(keys[i].value, keys[i + 1].value, Progress(keys[i].time, keys[i + 1].time, time));
}

Vec2 SamplePair(const std::vector<SkeletonData::PairKey>& keys, float time) {
    const size_t i = KeyBefore(keys, time);
    const Vec2 a{keys[i].x, keys[i].y};
    if (i + 1 >= keys.size() || time <= keys[i].time) return a;
    const Vec2 b{keys[i + 1].x, keys[i + 1].y};
    const float t = Progress(keys[i].time, keys[i + 1].time, time);
    return a + (b - a) * t;
}

}  // namespace

// The rig must not be null: its bone and slot counts fix the sizes here.
SkeletonPose::SkeletonPose(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    _bones.resize(_data->bones.size());
    _slots.resize(_data->slots.size());
    SetToSetupPose();
}

void SkeletonPose::SetToSetupPose() {
    for (size_t i = 0; i < _bones.size(); ++i) {
        const auto& setup = _data->bones[i];
        BonePose& p = _bones[i];
        p.x = setup.x;
        p.y = setup.y;
        p.rotation = setup.rotation;
        p.scaleX = setup.scaleX;
        p.scaleY = setup.scaleY;
    }
    for (size_t i = 0; i < _slots.size(); ++i) {
        _slots[i].attachment = _data->slots[i].attachment;
        _slots[i].color = _data->slots[i].color;
    }
    UpdateWorld();
}

bool SkeletonPose::SetSkin(const std::string& name) {
    if (!name.empty() && !_data->skins.contains(name)) return false;
    _skin = name;
    return true;
}

// Keys are relative to the setup pose, not to the current one: a setup rotation of 30 with a key
// of 15 gives 45, and scale multiplies. Channels without keys keep what they had.
void SkeletonPose::Apply(const SkeletonData::Animation& animation, float time) {
    for (const auto& tl : animation.bones) {
        const auto& setup = _data->bones[size_t(tl.bone)];
        BonePose& p = _bones[size_t(tl.bone)];
        if (!tl.rotate.empty()) p.rotation = setup.rotation + SampleFloat(tl.rotate, time);
        if (!tl.translate.empty()) {
            const Vec2 t = SamplePair(tl.translate, time);
            p.x = setup.x + t.x;
            p.y = setup.y + t.y;
        }
        if (!tl.scale.empty()) {
            const Vec2 s = SamplePair(tl.scale, time);
            p.scaleX = setup.scaleX * s.x;
            p.scaleY = setup.scaleY * s.y;
        }
    }
    for (const auto& tl : animation.slots) {
        SlotPose& s = _slots[size_t(tl.slot)];
        if (!tl.attachment.empty()) {
            const size_t i = KeyBefore(tl.attachment, time);
            // Before its first key the slot keeps its current attachment, whereas a colour track
            // already gives its first key's colour.
            if (time >= tl.attachment[i].time) s.attachment = tl.attachment[i].name;
        }
        if (!tl.color.empty()) {
            const size_t i = KeyBefore(tl.color, time);
            if (i + 1 >= tl.color.size() || time <= tl.color[i].time) {
                s.color = tl.color[i].color;
            } else {
                s.color = Color::Lerp(tl.color[i].color, tl.color[i + 1].color,
                                      Progress(tl.color[i].time, tl.color[i + 1].time, time));
            }
        }
    }
    UpdateWorld();
}

void SkeletonPose::UpdateWorld() {
    // One forward pass is enough only if each parent comes before its children in the rig's list;
    // otherwise a child would use its parent's old matrix.
    for (size_t i = 0; i < _bones.size(); ++i) {
        BonePose& p = _bones[i];
        const float r = p.rotation * Mathf::DEG_TO_RAD;
        const float la = std::cos(r) * p.scaleX, lb = -std::sin(r) * p.scaleY;
        const float lc = std::sin(r) * p.scaleX, ld = std::cos(r) * p.scaleY;
        const int parent = _data->bones[i].parent;
        if (parent < 0) {
            p.a = la, p.b = lb, p.c = lc, p.d = ld;
            p.worldX = p.x;
            p.worldY = p.y;
        } else {
            const BonePose& q = _bones[size_t(parent)];
            p.a = q.a * la + q.b * lc;
            p.b = q.a * lb + q.b * ld;
            p.c = q.c * la + q.d * lc;
            p.d = q.c * lb + q.d * ld;
            p.worldX = q.a * p.x + q.b * p.y + q.worldX;
            p.worldY = q.c * p.x + q.d * p.y + q.worldY;
        }
    }
}

const SkeletonData::Attachment* SkeletonPose::AttachmentOf(size_t slot) const {
    if (slot >= _slots.size() || _slots[slot].attachment.empty()) return nullptr;
    return _data->FindAttachment(_skin, _data->slots[slot].name, _slots[slot].attachment);
}

Vec2 SkeletonPose::BoneToFigure(size_t bone, Vec2 local) const {
    const BonePose& p = _bones[bone];
    return {p.a * local.x + p.b * local.y + p.worldX, p.c * local.x + p.d * local.y + p.worldY};
}

}  // namespace stage
