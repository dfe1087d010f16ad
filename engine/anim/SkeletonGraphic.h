#pragma once
#include "engine/anim/SkeletonFigure.h"
#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/assets/AssetRef.h"
#include "engine/math/Rect.h"
#include "engine/ui/UiGraphic.h"

namespace stage {

class Sprite;
template <class T>
class Schema;

// A skeletal figure inside a canvas (word-slot locks, the stopwatch, the victory banner, the
// energy icon): the same rig, tracks and skins as the world figure, drawn as a graphic of its
// rect in hierarchy order and tinted by the canvas groups above it. The figure's box in its
// setup pose is fitted into the rect, aspect kept and centred, so authors size the figure by
// sizing its rect. Disabled, the figure neither moves nor shows.
class SkeletonGraphic : public UiGraphic {
public:
    static void Describe(Schema<SkeletonGraphic>& s);

    // Configuration
    AssetRef<SkeletonData> skeletonData;
    std::string initialSkinName;  // "" keeps the default skin
    std::string animationName;    // played on track 0 when the figure is first set up
    bool loop = false;
    float timeScale = 1;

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

    // A point of the figure in its rect's space, as drawn now.
    Vec2 FigureToRect(Vec2 figurePoint);

    void DrawUi(UiDrawContext& context) override;

protected:
    void Awake() override;
    void Update() override;

private:
    // Loads the rig when it is first needed or its path changed; false without one.
    bool Ready();
    // Corners of slot i's picture in figure space (lower-left, lower-right, upper-right,
    // upper-left); false when the slot shows nothing.
    bool SlotCorners(const SkeletonPose& pose, size_t slot, Vec2 out[4], std::shared_ptr<Sprite>* sprite);
    // The box of every picture in the setup pose of the starting skin.
    Rect SetupBox();

    // Run-time state
    SkeletonFigure _figure;
    Rect _setupBox;
    bool _setupBoxKnown = false;
};

}  // namespace stage
