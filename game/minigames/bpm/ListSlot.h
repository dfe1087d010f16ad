#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Object;
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// One value on the blood pressure paper list, an upper or a lower one: a press on it while it is
// not ticked ticks it and tells the list.
class ListSlot : public stage::Component {
public:
    static void Describe(stage::Schema<ListSlot>& s);

    std::function<void(ListSlot&)> OnSlotClicked;

    int GetValue() const { return _value; }
    bool IsBottomValue() const { return _isBottomValue; }
    bool IsTicked() const;
    void SetTicked(bool ticked);

protected:
    void OnPointerDown(const stage::Pointer& pointer) override;

private:
    // Configuration
    stage::Ref<stage::Object> _check;
    int _value = 0;
    bool _isBottomValue = false;
};

}  // namespace hog
