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

// The enlarged number card: a press puts it away.
class ZoomedNumbersPanel : public stage::Component {
public:
    static void Describe(stage::Schema<ZoomedNumbersPanel>& s);

protected:
    void OnPointerDown(const stage::Pointer& pointer) override;
};

}  // namespace hog
