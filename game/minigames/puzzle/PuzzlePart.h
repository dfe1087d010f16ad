#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"

namespace stage {
class Object;
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class PuzzleManager;

// One torn piece of the flyer: its neighbours, where it sits beside each of them, and the marker
// points whose nearness on release joins it to a neighbour. A held piece carries its whole group
// along, each member at its offset from a neighbour placed before it.
class PuzzlePart : public stage::Component {
public:
    static void Describe(stage::Schema<PuzzlePart>& s);

    static constexpr float JOIN_DISTANCE_X = 0.4f;
    static constexpr float JOIN_DISTANCE_Y = 0.6f;

    // Lays the held piece's group out around it (the held piece stays where it is).
    void MoveConnectedPieces();
    // Puts this piece at the position and its whole group around it.
    void ReplaceAllParts(stage::Vec3 position);
    // The group in placement order: this piece, then its neighbours depth first.
    std::vector<stage::Object*> SortConectedPieces(const std::vector<stage::Object*>& group, stage::Object* start) const;

    // The joints the piece's arrays describe together (the shortest of them).
    size_t JointCount() const;
    stage::Object* GetNeighbour(size_t k) const;
    stage::Vec3 GetNeighbourOffset(size_t k) const;
    const std::vector<stage::Ref<stage::Object>>& GetAvailablePoints() const { return availablePoints; }
    const std::vector<stage::Ref<stage::Object>>& GetCompareWithPoints() const { return compareWithPoints; }
    bool IsHeld() const { return _held; }

protected:
    void OnPointerDown(const stage::Pointer& pointer) override;
    void OnPointerDrag(const stage::Pointer& pointer) override;
    void OnPointerUp(const stage::Pointer& pointer) override;

private:
    PuzzleManager* Manager() const;
    void SetLayer(const char* layer);
    void FollowPointer(const stage::Pointer& pointer);

    // Configuration
    std::vector<stage::Ref<stage::Object>> availablePoints;
    std::vector<stage::Ref<stage::Object>> compareWithPoints;
    std::vector<stage::Ref<stage::Object>> fromCenterOfOtherPart;
    std::vector<float> offsetX;
    std::vector<float> offsetY;

    // Run-time state
    stage::Vec3 offset;
    std::vector<stage::Ref<stage::Object>> allConnectedPieces;
    bool _held = false;
};

}  // namespace hog
