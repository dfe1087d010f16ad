#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Object;
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The number card on the phone: a press shows it enlarged.
class NumbersPanelOnPhone : public stage::Component {
public:
    static void Describe(stage::Schema<NumbersPanelOnPhone>& s);

protected:
    void OnPointerDown(const stage::Pointer& pointer) override;

private:
    // Configuration
    stage::Ref<stage::Object> zoomedNumbersPanel;
};

}  // namespace hog
