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

// One hole of the rotary dial: a press dials its digit.
class NumberCollect : public stage::Component {
public:
    static void Describe(stage::Schema<NumberCollect>& s);

    int GetNumber() const { return currNumber; }

protected:
    void OnPointerDown(const stage::Pointer& pointer) override;

private:
    // Configuration
    int currNumber = -1;
};

}  // namespace hog
