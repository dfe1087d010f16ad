#pragma once
#include "engine/anim/SkeletonFigure.h"
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/Schema.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Drawable.h"
#include "engine/render/SortingLayerCache.h"

namespace stage {

class Sprite;

// A skeletal figure in the world: a rig loaded by resource path ("<path>.skeleton.json"), its
// tracks advanced in every update and its slots drawn as sprites placed by their bones, in
// slot order, at the object's transform (one rig unit is one unit of the object's space).
// Disabled it stops moving but still shows its pose; a hidden object shows nothing.
class SkeletonAnimation : public Component, public Drawable {
public:
    static constexpr const char* FILE_SUFFIX = ".skeleton.json";
    static void Describe(Schema<SkeletonAnimation>& s);

    // Configuration
    AssetRef<SkeletonData> skeletonData;
    std::string initialSkinName;  // "" keeps the default skin
    std::string animationName;    // played on track 0 when the figure is first set up
    bool loop = false;
    float timeScale = 1;
    Color color = Color::White();  // tints every slot
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    // Track operations; null (nothing changes) without a rig or when it has no such animation.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    TrackEntry* AddAnimation(int track, const std::string& name, bool loop);
    TrackEntry* GetCurrent(int track);
    void ClearTracks();
    void SetToSetupPose();
    // False when the rig has no such skin.
    bool SetSkin(const std::string& skinName);

    // Null until a rig is loaded.
    AnimationState* GetState();
    SkeletonPose* GetPose();

    // Drawable
    bool IsVisible() const override;
    int GetSortingLayerOrder() const override;
    int GetSortingOrder() const override { return sortingOrder; }
    float GetCameraDistance(const Camera& camera) const override;
    void Draw(DrawBatch& batch, const Camera& camera) override;

protected:
    void Awake() override;
    void Update() override;

private:
    // Loads the rig when it is first needed or its path changed; false without one.
    bool Ready();

    // Run-time state
    SkeletonFigure _figure;
    SortingLayerCache _layerCache;
};

}  // namespace stage
