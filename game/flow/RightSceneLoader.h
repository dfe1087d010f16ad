#pragma once
#include "engine/core/Component.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// Picks where a run starts: a new player goes straight into the first episode, everyone else to
// the packages screen.
class RightSceneLoader : public stage::Component {
public:
    static void Describe(stage::Schema<RightSceneLoader>& s);

protected:
    void Start() override;
};

}  // namespace hog
