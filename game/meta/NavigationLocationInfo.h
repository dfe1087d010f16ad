#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/flow/SharedTypes.h"

namespace stage {
class Object;
class Text;
class UiImage;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class MetaGameLocation;

// One location's entry on the navigation panel: locked or open, how much of it is done, and a
// button that takes the player there when it is open.
class NavigationLocationInfo : public stage::Component {
public:
    static void Describe(stage::Schema<NavigationLocationInfo>& s);

    void TryToLoadLocation(int index);

protected:
    void OnEnable() override;

private:
    // Configuration
    MetaGameLocationType _locationType = MetaGameLocationType::OUTDOOR;
    stage::Ref<stage::Object> _lockedState;
    stage::Ref<stage::Object> _unlockedState;
    stage::Ref<stage::UiImage> _progressFillImage;
    stage::Ref<stage::Text> _progressPercentText;

    // Run-time state
    MetaGameLocation* _metaGameLocation = nullptr;
};

}  // namespace hog
