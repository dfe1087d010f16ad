#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "game/flow/SharedTypes.h"

namespace stage {
class RectTransform;
class Scrollbar;
class ScrollRect;
class LayoutGroup;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class PackageInfo;

enum class SizingDirection { HORIZONTAL = 0, VERTICAL = 1 };

// Sits on a chapter list's content: centres the first and last card with margins, scales every
// card by its distance from the middle of the scroll frame (the middle one biggest), and snaps
// the list to the chapter the player is on. A mouse wheel over the list moves it a card a notch.
class SizingByCenter : public stage::Component {
public:
    static void Describe(stage::Schema<SizingByCenter>& s);

    // Distances are measured in reference pixels and divided by this before the curve.
    static constexpr float DISTANCE_UNIT = 70;

    void Snap(const PackageInfo* packInfo);
    // The scale for a normalised distance: the curve's keys joined by straight lines, flat past
    // either end; 1 without keys.
    float Evaluate(float distance) const;
    // Which card the list centres, and how many cards the scroll bar counts, for a package of
    // this type and size with this reached chapter, asked for card childNum.
    struct SnapPoint {
        int child = 0;
        int shown = 0;
    };
    static SnapPoint SnapTarget(PackageType type, int totalChapters, int reached, int childNum, bool pendingUnlock);
    void SetSizingRate(std::vector<stage::Vec2> keys) { sizingRate = std::move(keys); }

protected:
    void Update() override;

private:
    stage::Routine Sizing(PackageType packType, int totalChapters, int reached, int lastPlayed, bool pending);
    std::vector<stage::Object*> Children() const;
    void ScaleChildren();
    float CanvasScale() const;
    stage::ScrollRect* FindScroll() const;

    // Configuration
    stage::Ref<stage::RectTransform> scrollParent;
    stage::Ref<stage::Scrollbar> scrollBar;
    std::vector<stage::Vec2> sizingRate;
    SizingDirection dir = SizingDirection::HORIZONTAL;

    // State
    stage::Vec3 sizingCenter;
    float areaWidth = 0;
    float childWidth = 0;
    float _authoredSpacing = 0;
    bool _spacingKnown = false;
    bool _snapped = false;
};

}  // namespace hog
