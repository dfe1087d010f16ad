#pragma once
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Sprite;
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class ElectricalBoxController;

// One switch of the electrical box: a press flips it and the switches wired to it. Its picture
// shows the lever up (on, the green lamp lit) or down.
class ElectricalBoxSwitch : public stage::Component {
public:
    static void Describe(stage::Schema<ElectricalBoxSwitch>& s);

    bool StartsOn() const { return _isOn; }
    const std::vector<stage::Ref<ElectricalBoxSwitch>>& GetGroupedSwitches() const { return _groupedSwitches; }
    // Shows the lever up (on) or down.
    void ShowState(bool on);
    // No more presses once the lights are back.
    void DisableSwitch();

protected:
    void OnPointerDown(const stage::Pointer& pointer) override;

private:
    ElectricalBoxController* Controller() const;

    // Configuration
    std::vector<stage::Ref<ElectricalBoxSwitch>> _groupedSwitches;
    bool _isOn = false;
    stage::AssetRef<stage::Sprite> _onSprite;
    stage::AssetRef<stage::Sprite> _offSprite;
};

}  // namespace hog
