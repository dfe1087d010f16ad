#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"
#include "game/minigames/ScaleAnimation.h"
#include "game/minigames/bpm/DoneButton.h"
#include "game/minigames/bpm/ListSlot.h"

namespace stage {
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The paper list of the blood pressure reading: the player ticks one upper and one lower value
// (a second tick of the same kind replaces the first); with one of each ticked the Done button
// wakes, and its press reports whether the pair is the right reading.
class PaperList : public stage::Component {
public:
    static void Describe(stage::Schema<PaperList>& s);

    static constexpr int RIGHT_TOP_VALUE = 160;
    static constexpr int RIGHT_BOTTOM_VALUE = 100;

    // Raised by a press on Done with both values ticked: done when they are the right pair.
    std::function<void(bool done)> OnSelectionComplete;

    void OpenDialog();
    void Init();
    void RegisterClick(ListSlot& slot);
    void RegisterResults();
    void CloseDialog(std::function<void()> onClosed = {});

    ListSlot* GetTopValue() const { return _topValue.Get(); }
    ListSlot* GetBottomValue() const { return _bottomValue.Get(); }

protected:
    void Awake() override;

private:
    // Configuration
    std::vector<stage::Ref<ListSlot>> _slots;
    stage::Ref<ScaleAnimation> _scaleAnimation;
    stage::Ref<DoneButton> _doneButton;

    // Run-time state
    stage::Ref<ListSlot> _topValue;
    stage::Ref<ListSlot> _bottomValue;
    stage::Vec3 _fullScale{1, 1, 1};
};

}  // namespace hog
