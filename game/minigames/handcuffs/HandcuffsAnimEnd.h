#pragma once
#include "engine/core/Component.h"

namespace stage {
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// On the handcuffs: at the end of their animation out of the opened clamps (an animation event)
// the minigame closes and hands them over.
class HandcuffsAnimEnd : public stage::Component {
public:
    static void Describe(stage::Schema<HandcuffsAnimEnd>& s);
    void OnHandcuffsAnimEnd();
};

}  // namespace hog
