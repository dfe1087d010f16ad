#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "game/flow/SharedTypes.h"

namespace stage {
class Object;
class WorldText;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class MetaGameLocation;

// A way drawn inside a location to another one: open, it takes the player there; locked, it
// shakes its lock.
class LocationArrowStateController : public stage::Component {
public:
    static void Describe(stage::Schema<LocationArrowStateController>& s);

    bool IsUnlocked() const { return _isUnlocked; }
    // Reads the target's unlocked flag again and shows the way open or locked.
    void ShowState();

protected:
    void Awake() override;
    void OnPointerDown(const stage::Pointer& p) override;

private:
    // Configuration
    MetaGameLocationType _type = MetaGameLocationType::OUTDOOR;
    stage::Ref<stage::Object> _lockedState;
    stage::Ref<stage::Object> _lockedDoor;
    stage::Ref<stage::Object> _unlockedState;
    stage::Ref<stage::WorldText> _locationName;
    stage::Color _unlockedColor = stage::Color::White();
    stage::Color _lockedColor = stage::Color::White();

    // Run-time state
    bool _isUnlocked = false;
    MetaGameLocation* _currLocation = nullptr;
};

}  // namespace hog
