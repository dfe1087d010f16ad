#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// A bobbing arrow of the interface: whenever it is shown it moves 20 units down and back up,
// half a second each way, over and over.
class ArrowAnimation : public stage::Component {
public:
    static void Describe(stage::Schema<ArrowAnimation>& s);

    static constexpr float DISTANCE = 20;
    static constexpr float HALF_PERIOD_SECONDS = 0.5f;

protected:
    void OnEnable() override;

private:
    stage::Routine Bob();
};

}  // namespace hog
