#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/meta/ICompleteTask.h"

namespace stage {
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// Gardening: the plants appear while pairs of shears snip one after another.
class GardeningTaskCompletion : public stage::Component, public ICompleteTask {
public:
    static void Describe(stage::Schema<GardeningTaskCompletion>& s);
    static constexpr float SCISSORS_GAP_SECONDS = 0.8f;
    static constexpr float SCISSORS_SHOWN_SECONDS = 1.5f;

    void Complete(int taskIndex, bool withAnimation) override;

protected:
    void Start() override;

private:
    // Configuration
    std::vector<stage::Ref<stage::Object>> _needToEnable;
    std::vector<stage::Ref<stage::Object>> _scissors;

    // Run-time state
    bool _restoredFromProgress = false;
};

}  // namespace hog
