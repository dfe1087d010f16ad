#pragma once
#include "engine/core/Component.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// On an end screen: the end of its animation (an animation event) switches its animator off, so
// the screen stays as the animation left it.
class TheEndAnimEnd : public stage::Component {
public:
    static void Describe(stage::Schema<TheEndAnimEnd>& s);

    void AnimationEnded();
};

}  // namespace hog
