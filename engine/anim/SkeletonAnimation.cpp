/*
 * Teaches the resource layer to load rigs and draws a rig's figure in the world. The methods that
 * need the rig go through Ready first, which hands the configured fields to the figure and sets it
 * up on demand. An update then moves the tracks by scaled frame time and poses the bones, and Draw
 * only reads that pose, turning each visible slot into one textured quad.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"

namespace stage {

namespace {

// The lambda runs once during static initialization; the bool exists only to give that call a
// place to happen. A rig that does not parse is logged with its path and reason and yields null.
[[maybe_unused]] const bool sKindRegistered = [] {
    Resources::RegisterKind(typeid(SkeletonData), SkeletonAnimation::FILE_SUFFIX,
                            [](const std::vector<uint8_t>& bytes, const std::string& path) -> std::shared_ptr<void> {
                                std::string error;
                                auto data = SkeletonData::Parse(
                                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error);
                                if (!data) Log::Write("ANIM", "'" + path + SkeletonAnimation::FILE_SUFFIX + "': " + error);
                                return data;
                            });
    return true;
}();

}  // namespace

void SkeletonAnimation::Describe(Schema<SkeletonAnimation>& s) {
    s.Field("skeletonData", &SkeletonAnimation::skeletonData);
    s.Field("initialSkinName", &SkeletonAnimation::initialSkinName);
    s.Field("animationName", &SkeletonAnimation::animationName);
    s.Field("loop", &SkeletonAnimation::loop);
    s.Field("timeScale", &SkeletonAnimation::timeScale);
    s.Field("color", &SkeletonAnimation::color);
    s.Field("sortingLayer", &SkeletonAnimation::sortingLayer);
    s.Field("sortingOrder", &SkeletonAnimation::sortingOrder);
    s.Method("ClearTracks", &SkeletonAnimation::ClearTracks);
    s.Method("SetToSetupPose", &SkeletonAnimation::SetToSetupPose);
}

// The skin, animation and loop fields are read only while a rig is being set up. Changing them
// later does nothing until the rig's path changes too; use SetSkin and SetAnimation on a running
// figure.
bool SkeletonAnimation::Ready() { return _figure.Ready(skeletonData, initialSkinName, animationName, loop); }

// The pointer belongs to the figure and dies when another rig path is set up, so fetch it again
// instead of keeping it.
AnimationState* SkeletonAnimation::GetState() { return Ready() ? _figure.StatePtr() : nullptr; }
SkeletonPose* SkeletonAnimation::GetPose() { return Ready() ? _figure.PosePtr() : nullptr; }

TrackEntry* SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loopIt) {
    return Ready() ? _figure.State().SetAnimation(track, name, loopIt) : nullptr;
}

TrackEntry* SkeletonAnimation::AddAnimation(int track, const std::string& name, bool loopIt) {
    return Ready() ? _figure.State().AddAnimation(track, name, loopIt) : nullptr;
}

TrackEntry* SkeletonAnimation::GetCurrent(int track) { return Ready() ? _figure.State().GetCurrent(track) : nullptr; }

void SkeletonAnimation::ClearTracks() {
    if (Ready()) _figure.State().ClearTracks();
}

void SkeletonAnimation::SetToSetupPose() {
    if (Ready()) _figure.Pose().SetToSetupPose();
}

bool SkeletonAnimation::SetSkin(const std::string& skinName) { return Ready() && _figure.Pose().SetSkin(skinName); }

void SkeletonAnimation::Awake() { Ready(); }

void SkeletonAnimation::Update() {
    if (!Ready()) return;
    _figure.Advance(Time::DeltaTime() * timeScale);
}

// Does not call Ready, so a rig that fails to load can still count as visible here; Draw then
// returns early. The component's own enabled flag is not consulted, which keeps a disabled figure
// on screen.
bool SkeletonAnimation::IsVisible() const {
    const Object* o = GetObject();
    return o && o->IsActiveInHierarchy() && !IsBeingDestroyed() && skeletonData.IsSet() && color.a > 0;
}

int SkeletonAnimation::GetSortingLayerOrder() const {
    return _layerCache.Order(sortingLayer);
}

float SkeletonAnimation::GetCameraDistance(const Camera& camera) const {
    return GetTransform().GetPosition().z - camera.GetTransform().GetPosition().z;
}

void SkeletonAnimation::Draw(DrawBatch& batch, const Camera& camera) {
    if (!Ready()) return;
    const Transform& transform = GetTransform();
    const auto& slots = _figure.Pose().Data().slots;
    for (size_t i = 0; i < slots.size(); ++i) {
        const SkeletonData::Attachment* attachment = _figure.Pose().AttachmentOf(i);
        if (!attachment) continue;
        const Color tint = color * _figure.Pose().Slots()[i].color;
        // Tested before SpriteOf, so a fully transparent slot does not cause its picture to be
        // loaded.
        if (tint.a <= 0) continue;
        std::shared_ptr<Sprite> sprite = _figure.SpriteOf(attachment->sprite);
        if (!sprite || !sprite->GetTexturePtr()) continue;

        // Sprite box -> attachment offset in bone space -> figure space -> world -> screen.
        const Bounds box = sprite->GetBounds();
        const Vec2 local[4] = {{box.Min().x, box.Min().y}, {box.Max().x, box.Min().y}, {box.Max().x, box.Max().y}, {box.Min().x, box.Max().y}};
        const float r = attachment->rotation * Mathf::DEG_TO_RAD;
        const float cs = std::cos(r), sn = std::sin(r);
        Vec2 screen[4];
        for (int c = 0; c < 4; ++c) {
            const float sx = local[c].x * attachment->scaleX, sy = local[c].y * attachment->scaleY;
            // Scale comes first, then rotation, then the offset; another order would skew or shift
            // the picture. With scaleX 2, rotation 90 and offset (3, 0), the corner (1, 0) becomes
            // (2, 0), then (0, 2), then (3, 2).
            const Vec2 inBone{cs * sx - sn * sy + attachment->x, sn * sx + cs * sy + attachment->y};
            // Parse refuses a slot whose bone is unknown, so no -1 reaches this cast.
            const Vec2 inFigure = _figure.Pose().BoneToFigure(size_t(slots[i].bone), inBone);
            screen[c] = camera.WorldToScreen(transform.TransformPoint({inFigure.x, inFigure.y, 0})).XY();
        }
        Vec2 uvs[4];
        sprite->GetUvs(uvs);
        batch.AddQuad(sprite->GetTexturePtr(), screen, uvs, tint);
    }
}

}  // namespace stage

STAGE_REGISTER_TYPE(stage::SkeletonAnimation, "SkeletonAnimation")
