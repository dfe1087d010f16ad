/*
 * Centres a list of cards on a chosen one and sizes the cards by their distance from the middle of
 * the scroll frame. Snap gathers the package's numbers and starts Sizing, which waits for layout,
 * sets margins and spacing, asks SnapTarget for the card and moves the content there. Update turns
 * wheel notches into card steps and, once a snap has finished, rescales the cards through
 * ScaleChildren and Evaluate. The card size measured in Sizing also sets the wheel step, so a snap
 * has to come before the wheel can move by whole cards.
 */
#include "game/menus/SizingByCenter.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/ProgressManager.h"

namespace hog {

void SizingByCenter::Describe(stage::Schema<SizingByCenter>& s) {
    s.Field("scrollParent", &SizingByCenter::scrollParent);
    s.Field("scrollBar", &SizingByCenter::scrollBar);
    s.Field("sizingRate", &SizingByCenter::sizingRate);
    s.Field("dir", &SizingByCenter::dir);
    s.State("areaWidth", &SizingByCenter::areaWidth);
    s.State("childWidth", &SizingByCenter::childWidth);
}

// The keys must be sorted by rising x, because the search stops at the first key not below the
// distance. With keys (0, 1) and (2, 0.5), a distance of 1 gives 1 + (0.5 - 1) * 1 / 2 = 0.75.
float SizingByCenter::Evaluate(float distance) const {
    if (sizingRate.empty()) return 1;
    if (distance <= sizingRate.front().x) return sizingRate.front().y;
    for (size_t i = 1; i < sizingRate.size(); ++i) {
        const stage::Vec2 a = sizingRate[i - 1], b = sizingRate[i];
        if (distance <= b.x) {
            const float span = b.x - a.x;
            return span <= 0 ? b.y : a.y + (b.y - a.y) * (distance - a.x) / span;
        }
    }
    return sizingRate.back().y;
}

// Works without any list, from plain numbers. For CASES with 10 chapters, 5 reached and card 5
// asked for, it gives child 4 and shown 7; with an unlock pending it gives child 3 and shown 6.
SizingByCenter::SnapPoint SizingByCenter::SnapTarget(PackageType type, int totalChapters, int reached, int childNum,
                                                     bool pendingUnlock) {
    SnapPoint point{childNum, std::min(reached + 3, totalChapters)};
    bool fromReached = false;
    if (childNum == totalChapters) {
        if (type == PackageType::CASES) {
            fromReached = true;
        } else {
            // The asked number equals the count here, one past the last index, so it steps back to
            // the last card.
            point.child -= 1;
        }
    } else if (type == PackageType::CASES || type == PackageType::PART_2) {
        fromReached = true;
    }
    if (fromReached) {
        // With an unlock pending the list rests one card earlier, except when card 1 was asked
        // for. The outer max keeps a reached chapter of 0 from giving a negative index.
        point.child = std::max((childNum != 1 && pendingUnlock) ? reached - 2 : reached - 1, 0);
        point.shown = std::min(point.child + 3, totalChapters);
    }
    // The max with 0 is applied last, so a package of no chapters gives 0 and not -1.
    point.child = std::max(0, std::min(point.child, totalChapters - 1));
    return point;
}

std::vector<stage::Object*> SizingByCenter::Children() const {
    std::vector<stage::Object*> out;
    for (size_t i = 0; i < GetObject()->GetChildCount(); ++i) out.push_back(GetObject()->GetChild(i));
    return out;
}

// World units per unit of the content's own width: content 400 wide that spans 800 in the world
// gives 2. Missing or zero sizes give 1, so ScaleChildren can divide by the result.
float SizingByCenter::CanvasScale() const {
    const auto* rect = GetObject()->GetComponent<stage::RectTransform>();
    if (!rect || rect->GetWidth() <= 0) return 1;
    stage::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    const float scale = (corners[2].x - corners[0].x) / rect->GetWidth();
    return scale > 0 ? scale : 1;
}

// The search starts at this object itself and climbs, so the nearest scroll wins when lists are
// nested.
stage::ScrollRect* SizingByCenter::FindScroll() const {
    for (stage::Object* o = GetObject(); o; o = o->GetParent()) {
        if (auto* scroll = o->GetComponent<stage::ScrollRect>()) return scroll;
    }
    return nullptr;
}

void SizingByCenter::ScaleChildren() {
    const stage::RectTransform* frame = scrollParent.Get();
    if (!frame) return;
    // Read again on each call, so a frame that has moved is followed.
    sizingCenter = frame->GetObject()->GetTransform().GetPosition();
    const float scale = CanvasScale();
    // Every frame while the list shows: walked in place, without a list of its own.
    const stage::Object* content = GetObject();
    for (size_t i = 0; i < content->GetChildCount(); ++i) {
        stage::Object* child = content->GetChild(i);
        if (!child->IsActiveSelf()) continue;
        // Dividing by the canvas scale keeps the sizes alike at any resolution: 280 world units at
        // a scale of 2 are 140, and 140 / 70 asks the curve for 2.
        const float d = stage::Vec3::Distance(sizingCenter, child->GetTransform().GetPosition()) / scale;
        child->GetTransform().SetLocalScale(Evaluate(d / DISTANCE_UNIT));
    }
}

void SizingByCenter::Snap(const PackageInfo* packInfo) {
    if (!packInfo) {
        stage::Log::Write("MENU", "a list was snapped without its package");
        return;
    }
    // A hidden list is left as it was, so Snap has to be called after the list is shown.
    if (!GetObject()->IsActiveInHierarchy()) return;
    const LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
    const bool pending = flow && flow->NeedToUnlockChapter();
    // A chapter waiting to be unlocked counts as the one being played, so 4 becomes 5 while it is
    // pending.
    const int lastPlayed = ProgressManager::GetLastPlayedChapterNumber(packInfo) + (pending ? 1 : 0);
    // The routine gets plain values and not the package pointer, since it goes on running after
    // this call returns.
    StartRoutine(Sizing(packInfo->GetPackageType(), packInfo->GetTotalChaptersCount(),
                        ProgressManager::GetReachedChapterNumber(packInfo), lastPlayed, pending));
}

stage::Routine SizingByCenter::Sizing(PackageType packType, int totalChapters, int reached, int lastPlayed,
                                      bool pending) {
    // After this frame's layout pass, so the frame and the cards have their real sizes.
    co_await stage::NextFrame();
    co_await stage::EndOfFrame();
    stage::RectTransform* frame = scrollParent.Get();
    stage::LayoutGroup* layout = GetObject()->GetComponent<stage::LayoutGroup>();
    const std::vector<stage::Object*> children = Children();
    if (!frame || !layout || children.empty()) co_return;
    const bool vertical = dir == SizingDirection::VERTICAL;
    areaWidth = vertical ? frame->GetHeight() : frame->GetWidth();
    const auto* first = children.front()->GetComponent<stage::RectTransform>();
    childWidth = first ? (vertical ? first->GetHeight() : first->GetWidth()) : 0;
    stage::RectOffset padding = layout->GetPadding();
    if (vertical) {
        // Vertically the margin is a tenth of the spare height, rounded down: a frame of 1000 and
        // a card of 300 give 70.
        padding.top = padding.bottom = int(std::floor((areaWidth - childWidth) * 0.1f));
    } else {
        // Half the frame less half a card lets the first and last cards reach the middle: 500 -
        // 150 = 350 for the same sizes.
        padding.left = padding.right = int(areaWidth / 2 - childWidth / 2);
    }
    layout->SetPadding(padding);
    // The authored spacing plus a tenth of a card, however often the list is snapped.
    if (!_spacingKnown) {
        _authoredSpacing = layout->GetSpacing();
        _spacingKnown = true;
    }
    layout->SetSpacing(_authoredSpacing + childWidth * 0.1f);
    layout->Arrange();
    ScaleChildren();

    const SnapPoint point = SnapTarget(packType, totalChapters, reached, lastPlayed, pending);
    // There may be fewer cards than chapters, so the index is held to the last card. The list is
    // known not to be empty from the check above.
    const int childNum = std::min(point.child, int(children.size()) - 1);
    const int shown = point.shown;
    const auto* target = children[size_t(childNum)]->GetComponent<stage::RectTransform>();
    const float itemWidth = target ? (vertical ? target->GetHeight() : target->GetWidth()) : childWidth;
    // Set before the wait, while the content's position is set after it, so the exact offset has
    // the last word over any move the bar causes. Child 4 with shown 7 puts the bar at 4 / 8 =
    // 0.5.
    if (stage::Scrollbar* bar = scrollBar.Get()) bar->SetValue(float(childNum) / float(shown + 1));
    // The spacing read here already includes the added tenth. Cards of 300 with a spacing of 30
    // put card 4 at -1320; a vertical list uses the same distance with its sign turned.
    const float offset = -(layout->GetSpacing() + itemWidth) * float(childNum);
    co_await stage::NextFrame();
    co_await stage::EndOfFrame();
    stage::ScrollRect* scroll = FindScroll();
    if (stage::RectTransform* content = GetObject()->GetComponent<stage::RectTransform>()) {
        const stage::Vec2 position = vertical ? stage::Vec2{0, -offset} : stage::Vec2{offset, 0};
        // Leftover glide would otherwise carry the list away from the card it is placed on.
        if (scroll) scroll->StopMovement();
        content->SetAnchoredPosition(position);
    }
    ScaleChildren();
    // From here on Update takes over the scaling; before the first finished snap it leaves the
    // cards alone.
    _snapped = true;
}

void SizingByCenter::Update() {
    stage::ScrollRect* scroll = FindScroll();
    const float wheel = stage::Input::WheelDelta();
    if (wheel != 0 && scroll && scroll->IsEnabled() && scrollParent &&
        scrollParent->ContainsScreenPoint(stage::Input::PointerPosition().XY())) {
        const stage::LayoutGroup* layout = GetObject()->GetComponent<stage::LayoutGroup>();
        const float step = childWidth + (layout ? layout->GetSpacing() : 0);
        if (auto* content = GetObject()->GetComponent<stage::RectTransform>(); content && step > 0) {
            scroll->StopMovement();
            const stage::Vec2 at = content->GetAnchoredPosition();
            const bool vertical = dir == SizingDirection::VERTICAL;
            // A notch away from the player moves on to the next card.
            const float moved = (vertical ? at.y : at.x) + (vertical ? step : -step) * std::round(wheel);
            const int count = int(GetObject()->GetChildCount());
            // The travel from the first card to the last: 6 cards with a step of 330 give 1650.
            // Horizontal lists move within -1650 to 0 and vertical ones within 0 to 1650, so the
            // wheel can't run past either end.
            const float limit = step * float(std::max(0, count - 1));
            const float clamped = vertical ? std::clamp(moved, 0.f, limit) : std::clamp(moved, -limit, 0.f);
            content->SetAnchoredPosition(vertical ? stage::Vec2{at.x, clamped} : stage::Vec2{clamped, at.y});
        }
    }
    if (_snapped) ScaleChildren();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::SizingByCenter, "SizingByCenter")
STAGE_REGISTER_ENUM(hog::SizingDirection, "SizingDirection",
                    {{"HORIZONTAL", hog::SizingDirection::HORIZONTAL}, {"VERTICAL", hog::SizingDirection::VERTICAL}})
