/*
 * Draws a skeletal figure inside an interface rectangle. As in the world version, Ready guards
 * access to the figure and the update advances it, but the size comes from the rectangle: the box
 * around the setup pose is measured once per rig and fitted into it. DrawUi takes each slot's
 * corners through SlotCorners into figure space and through FigureToRect into the rectangle, then
 * hands them on as a quad.
 */
#include "engine/anim/SkeletonGraphic.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace stage {

void SkeletonGraphic::Describe(Schema<SkeletonGraphic>& s) {
    s.Base<UiGraphic>();
    s.Field("skeletonData", &SkeletonGraphic::skeletonData);
    s.Field("initialSkinName", &SkeletonGraphic::initialSkinName);
    s.Field("animationName", &SkeletonGraphic::animationName);
    s.Field("loop", &SkeletonGraphic::loop);
    s.Field("timeScale", &SkeletonGraphic::timeScale);
    s.Method("ClearTracks", &SkeletonGraphic::ClearTracks);
    s.Method("SetToSetupPose", &SkeletonGraphic::SetToSetupPose);
}

bool SkeletonGraphic::Ready() {
    bool reloaded = false;
    const bool ready = _figure.Ready(skeletonData, initialSkinName, animationName, loop, &reloaded);
    // The remembered box was measured on the previous rig and would scale the new one wrongly.
    if (reloaded) _setupBoxKnown = false;
    return ready;
}

AnimationState* SkeletonGraphic::GetState() { return Ready() ? _figure.StatePtr() : nullptr; }
SkeletonPose* SkeletonGraphic::GetPose() { return Ready() ? _figure.PosePtr() : nullptr; }

TrackEntry* SkeletonGraphic::SetAnimation(int track, const std::string& name, bool loopIt) {
    return Ready() ? _figure.State().SetAnimation(track, name, loopIt) : nullptr;
}

TrackEntry* SkeletonGraphic::AddAnimation(int track, const std::string& name, bool loopIt) {
    return Ready() ? _figure.State().AddAnimation(track, name, loopIt) : nullptr;
}

TrackEntry* SkeletonGraphic::GetCurrent(int track) { return Ready() ? _figure.State().GetCurrent(track) : nullptr; }

void SkeletonGraphic::ClearTracks() {
    if (Ready()) _figure.State().ClearTracks();
}

void SkeletonGraphic::SetToSetupPose() {
    if (Ready()) _figure.Pose().SetToSetupPose();
}

bool SkeletonGraphic::SetSkin(const std::string& skinName) { return Ready() && _figure.Pose().SetSkin(skinName); }

void SkeletonGraphic::Awake() {
    UiGraphic::Awake();
    Ready();
}

void SkeletonGraphic::Update() {
    if (!Ready()) return;
    _figure.Advance(Time::DeltaTime() * timeScale);
}

// Serves both measuring and drawing, so the pose is passed in. False means the slot shows no
// picture, and then neither output is written; on success the sprite handed out is not null,
// though its texture may be.
bool SkeletonGraphic::SlotCorners(const SkeletonPose& pose, size_t slot, Vec2 out[4], std::shared_ptr<Sprite>* sprite) {
    const SkeletonData::Attachment* attachment = pose.AttachmentOf(slot);
    if (!attachment) return false;
    std::shared_ptr<Sprite> picture = _figure.SpriteOf(attachment->sprite);
    if (!picture) return false;
    // Sprite box -> attachment offset in bone space -> figure space.
    const Bounds box = picture->GetBounds();
    const Vec2 local[4] = {{box.Min().x, box.Min().y}, {box.Max().x, box.Min().y}, {box.Max().x, box.Max().y}, {box.Min().x, box.Max().y}};
    const float r = attachment->rotation * Mathf::DEG_TO_RAD;
    const float cs = std::cos(r), sn = std::sin(r);
    for (int c = 0; c < 4; ++c) {
        const float sx = local[c].x * attachment->scaleX, sy = local[c].y * attachment->scaleY;
        const Vec2 inBone{cs * sx - sn * sy + attachment->x, sn * sx + cs * sy + attachment->y};
        out[c] = pose.BoneToFigure(size_t(pose.Data().slots[slot].bone), inBone);
    }
    if (sprite) *sprite = std::move(picture);
    return true;
}

Rect SkeletonGraphic::SetupBox() {
    // A known box is returned without checking the rig's path again; DrawUi calls Ready
    // beforehand, which clears the flag for a new rig.
    if (_setupBoxKnown || !Ready()) return _setupBox;
    // A pose of its own, so the box does not depend on where the animation is.
    SkeletonPose setup(_figure.Pose().DataPtr());
    // Uses the starting skin, not the current one, so switching skins with SetSkin does not resize
    // the figure.
    if (!initialSkinName.empty()) setup.SetSkin(initialSkinName);
    bool any = false;
    Vec2 lo{}, hi{};
    for (size_t i = 0; i < setup.Data().slots.size(); ++i) {
        Vec2 corners[4];
        if (!SlotCorners(setup, i, corners, nullptr)) continue;
        for (const Vec2& c : corners) {
            // The first corner seeds both limits. Starting from (0, 0) instead would stretch a
            // figure spanning x 5 to 8 into a box from 0 to 8.
            lo = any ? Vec2{std::min(lo.x, c.x), std::min(lo.y, c.y)} : c;
            hi = any ? Vec2{std::max(hi.x, c.x), std::max(hi.y, c.y)} : c;
            any = true;
        }
    }
    _setupBox = any ? Rect::MinMax(lo, hi) : Rect{};
    // Set even when no slot had a picture, so an empty result is not measured again on each call.
    _setupBoxKnown = true;
    return _setupBox;
}

Vec2 SkeletonGraphic::FigureToRect(Vec2 figurePoint) {
    const RectTransform* rect = GetRectTransform();
    const Rect r = rect ? rect->GetRect() : Rect{};
    const Rect box = SetupBox();
    // A figure without pictures (or a flat one) has nothing to fit: its origin sits mid-rect.
    if (!(box.width > 0) || !(box.height > 0)) return r.Center() + figurePoint;
    // The smaller ratio keeps proportions and fits the whole box. A 2 by 4 box in a 100 by 100
    // rectangle gets min(50, 25) = 25, so its top right corner, (1, 2) from the box's centre,
    // lands (25, 50) from the rectangle's centre. Animation may still carry parts outside, since
    // only the setup pose is measured.
    const float scale = std::min(r.width / box.width, r.height / box.height);
    return r.Center() + (figurePoint - box.Center()) * scale;
}

void SkeletonGraphic::DrawUi(UiDrawContext& context) {
    const RectTransform* rect = GetRectTransform();
    if (!rect || !Ready()) return;
    const Color base = DrawColor(context);
    if (base.a <= 0) return;
    const size_t slots = _figure.Pose().Data().slots.size();
    for (size_t i = 0; i < slots; ++i) {
        const Color tint = base * _figure.Pose().Slots()[i].color;
        if (tint.a <= 0) continue;
        Vec2 corners[4];
        std::shared_ptr<Sprite> sprite;
        // The order matters: the sprite is set only when SlotCorners returns true, so it must be
        // tested first.
        if (!SlotCorners(_figure.Pose(), i, corners, &sprite) || !sprite->GetTexturePtr()) continue;
        for (Vec2& c : corners) c = FigureToRect(c);
        Vec2 uvs[4];
        sprite->GetUvs(uvs);
        context.AddLocalQuad(*rect, sprite->GetTexturePtr(), corners, uvs, tint);
    }
}

}  // namespace stage

STAGE_REGISTER_TYPE(stage::SkeletonGraphic, "SkeletonGraphic")
