#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The refill tutorial's highlight over the market's refill offer: it sits on whichever of the two
// refill offers is showing (with or without the energy bar product) and passes a press on to
// that offer's button.
class RefillHoleMoveToMarketPosition : public stage::Component {
public:
    static void Describe(stage::Schema<RefillHoleMoveToMarketPosition>& s);

    void OnClick();

protected:
    void OnEnable() override { Follow(); }
    // The market lays its pages out after it opens: the highlight keeps to the offer.
    void LateUpdate() override { Follow(); }

private:
    stage::Object* Showing() const;
    void Follow();

    stage::Ref<stage::Object> _moveObjectWithIncrease;
    stage::Ref<stage::Object> _moveObjectWithoutIncrease;
};

}  // namespace hog
