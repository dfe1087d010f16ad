#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class AudioSource;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// Plays its sound through the episode's sound component each time its object is shown.
class SoundsWhileVisibilityChanges : public stage::Component {
public:
    static void Describe(stage::Schema<SoundsWhileVisibilityChanges>& s);

protected:
    void OnEnable() override;

private:
    stage::Ref<stage::AudioSource> _audio;
};

}  // namespace hog
