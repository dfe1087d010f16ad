#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// On a clue or tool object: the placements that occupy its spot and so cannot be used while it
// is part of the episode.
class ToolProperties : public stage::Component {
public:
    static void Describe(stage::Schema<ToolProperties>& s);

    const std::vector<stage::Ref<stage::Object>>& GetObjectsUnusedPositions() const { return cantUsePositions; }
    void SetObjectsUnusedPositions(std::vector<stage::Ref<stage::Object>> positions) {
        cantUsePositions = std::move(positions);
    }

private:
    std::vector<stage::Ref<stage::Object>> cantUsePositions;
};

}  // namespace hog
