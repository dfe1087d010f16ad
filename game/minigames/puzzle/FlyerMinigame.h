#pragma once
#include "engine/core/Component.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// Marks the root of a torn-flyer minigame so that content and tests can find it; it has no
// behaviour of its own.
class FlyerMinigame : public stage::Component {
public:
    static void Describe(stage::Schema<FlyerMinigame>& s);
};

}  // namespace hog
