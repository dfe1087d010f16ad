/*
 * Drags a torn piece together with everything joined to it, and looks for new joins when it is let
 * go. A press stores the grab offset and the group the manager reports; a drag puts the held piece
 * under the pointer and lays the others out from it, neighbour by neighbour. Release compares
 * marker points, passes hits to the manager, then lays the group out again so that newly joined
 * pieces snap into place. Drag and release act only while _held is set, which takes a press the
 * manager accepted.
 */
#include "game/minigames/puzzle/PuzzlePart.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/input/Pointer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/minigames/puzzle/PuzzleManager.h"

namespace hog {

namespace {

constexpr const char* HELD_LAYER = "miniGameDragElement";
constexpr const char* REST_LAYER = "miniGame";

bool Contains(const std::vector<stage::Object*>& list, const stage::Object* o) {
    return std::find(list.begin(), list.end(), o) != list.end();
}

PuzzlePart* PartOf(stage::Object* o) { return o ? o->GetComponent<PuzzlePart>() : nullptr; }

}  // namespace

void PuzzlePart::Describe(stage::Schema<PuzzlePart>& s) {
    s.Field("availablePoints", &PuzzlePart::availablePoints);
    s.Field("compareWithPoints", &PuzzlePart::compareWithPoints);
    s.Field("fromCenterOfOtherPart", &PuzzlePart::fromCenterOfOtherPart);
    s.Field("offsetX", &PuzzlePart::offsetX);
    s.Field("offsetY", &PuzzlePart::offsetY);
    s.State("offset", &PuzzlePart::offset);
}

// Climbs from the parent upwards, so the nearest manager above the piece wins and one on the
// piece's own object is not considered. Callers must handle null.
PuzzleManager* PuzzlePart::Manager() const {
    for (stage::Object* o = GetObject()->GetParent(); o; o = o->GetParent()) {
        if (auto* manager = o->GetComponent<PuzzleManager>()) return manager;
    }
    return nullptr;
}

// compareWithPoints is left out because it is searched whole, not by joint index. Lengths of 3, 3,
// 2 and 3 give 2, which keeps availablePoints[k] in range in OnPointerUp.
size_t PuzzlePart::JointCount() const {
    // Arrays of different lengths are a content slip: the joints they share are used.
    return std::min({availablePoints.size(), fromCenterOfOtherPart.size(), offsetX.size(), offsetY.size()});
}

stage::Object* PuzzlePart::GetNeighbour(size_t k) const {
    return k < fromCenterOfOtherPart.size() ? fromCenterOfOtherPart[k].Get() : nullptr;
}

stage::Vec3 PuzzlePart::GetNeighbourOffset(size_t k) const {
    return {k < offsetX.size() ? offsetX[k] : 0.0f, k < offsetY.size() ? offsetY[k] : 0.0f, 0};
}

// Follows neighbour links that stay inside the group, so each piece after the start comes later
// than one that lists it. Members no link reaches are left out, and a start outside the group
// gives an empty order.
std::vector<stage::Object*> PuzzlePart::SortConectedPieces(const std::vector<stage::Object*>& group,
                                                           stage::Object* start) const {
    std::vector<stage::Object*> order;
    if (!start || !Contains(group, start)) return order;
    std::function<void(stage::Object*)> walk = [&](stage::Object* current) {
        order.push_back(current);
        const PuzzlePart* part = PartOf(current);
        if (!part) return;
        for (size_t k = 0; k < part->JointCount(); ++k) {
            stage::Object* next = part->GetNeighbour(k);
            // The check against order ends the recursion where links point back, as when two
            // pieces name each other.
            if (next && Contains(group, next) && !Contains(order, next)) walk(next);
        }
    };
    walk(start);
    return order;
}

void PuzzlePart::MoveConnectedPieces() {
    std::vector<stage::Object*> group;
    if (PuzzleManager* manager = Manager()) group = manager->GetAllConnectedPieces(GetObject());
    const std::vector<stage::Object*> order = SortConectedPieces(group, GetObject());
    allConnectedPieces.assign(order.begin(), order.end());
    for (size_t i = 1; i < order.size(); ++i) {
        PuzzlePart* part = PartOf(order[i]);
        if (!part) continue;
        const auto placedBefore = order.begin() + std::ptrdiff_t(i);
        for (size_t k = 0; k < part->JointCount(); ++k) {
            stage::Object* neighbour = part->GetNeighbour(k);
            // Only pieces earlier in the order already have their new position, so a later
            // neighbour cannot serve as the anchor.
            if (!neighbour || std::find(order.begin(), placedBefore, neighbour) == placedBefore) continue;
            // Local positions are added, which relies on both pieces having the same parent. A
            // neighbour at (1, 2) with offset (0.5, -1) puts this piece at (1.5, 1).
            stage::Vec3 local = neighbour->GetTransform().GetLocalPosition() + part->GetNeighbourOffset(k);
            local.z = order[i]->GetTransform().GetLocalPosition().z;
            order[i]->GetTransform().SetLocalPosition(local);
            break;
        }
    }
}

void PuzzlePart::ReplaceAllParts(stage::Vec3 position) {
    GetObject()->GetTransform().SetPosition(position);
    MoveConnectedPieces();
}

void PuzzlePart::SetLayer(const char* layer) {
    for (const auto& ref : allConnectedPieces) {
        if (stage::Object* o = ref.Get()) {
            if (auto* sprite = o->GetComponent<stage::SpriteRenderer>()) sprite->SetSortingLayerName(layer);
        }
    }
}

void PuzzlePart::FollowPointer(const stage::Pointer& pointer) {
    stage::Vec3 position = PuzzleManager::PointerWorld(pointer) + offset;
    position.z = GetObject()->GetTransform().GetPosition().z;
    GetObject()->GetTransform().SetPosition(position);
    MoveConnectedPieces();
}

void PuzzlePart::OnPointerDown(const stage::Pointer& pointer) {
    PuzzleManager* manager = Manager();
    _held = false;
    if (!manager || !manager->AcceptsInput()) return;
    PuzzleManager::HideConversationPanel();
    // A piece at x 3 grabbed at x 2.5 gets offset 0.5, which FollowPointer adds back so the piece
    // does not jump to the pointer.
    offset = GetObject()->GetTransform().GetPosition() - PuzzleManager::PointerWorld(pointer);
    offset.z = 0;
    const std::vector<stage::Object*> group = manager->GetAllConnectedPieces(GetObject());
    // SetLayer walks this list, so it must be filled before the call below.
    allConnectedPieces.assign(group.begin(), group.end());
    manager->PuzzlePartDragStarted();
    SetLayer(HELD_LAYER);
    _held = true;
}

void PuzzlePart::OnPointerDrag(const stage::Pointer& pointer) {
    if (!_held) return;
    FollowPointer(pointer);
}

void PuzzlePart::OnPointerUp(const stage::Pointer& pointer) {
    if (!_held) return;
    _held = false;
    PuzzleManager* manager = Manager();
    if (!manager) return;
    // The copy fixes the pieces to test as those held at release.
    const std::vector<stage::Ref<stage::Object>> group = allConnectedPieces;
    SetLayer(REST_LAYER);
    for (const auto& ref : group) {
        PuzzlePart* part = PartOf(ref.Get());
        if (!part) continue;
        for (size_t k = 0; k < part->JointCount(); ++k) {
            const stage::Object* marker = part->availablePoints[k].Get();
            if (!marker) continue;
            const stage::Vec3 m = marker->GetTransform().GetPosition();
            for (const auto& compareRef : part->compareWithPoints) {
                const stage::Object* compare = compareRef.Get();
                if (!compare) continue;
                const stage::Vec3 c = compare->GetTransform().GetPosition();
                // Both limits must hold: gaps of 0.3 in x and 0.5 in y join, while 0.5 in x fails
                // whatever the y gap.
                if (std::fabs(m.x - c.x) < JOIN_DISTANCE_X && std::fabs(m.y - c.y) < JOIN_DISTANCE_Y) {
                    // The held piece stands for its whole group here, even when another member's
                    // marker made the hit.
                    manager->SetConnected(GetObject(), part->GetNeighbour(k));
                    // The last join ends the puzzle: the pieces are no longer the player's.
                    if (manager->IsCompleted()) return;
                    // Leaves only the search for this joint; the remaining joints are still
                    // tested, so one release can make several joins.
                    break;
                }
            }
        }
    }
    FollowPointer(pointer);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::PuzzlePart, "PuzzlePart")
