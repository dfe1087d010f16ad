#pragma once
#include "engine/core/Component.h"

namespace stage {
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// On the oil's drip animation: at its end (an animation event) the oil has soaked into the clamp,
// so its bolts turn from now on, and the drip hides.
class OilAnimationEnd : public stage::Component {
public:
    static void Describe(stage::Schema<OilAnimationEnd>& s);
    void OnOilAnimationEnd();

private:
    int _oil = 1;
};

}  // namespace hog
