#pragma once
#include "engine/core/Handle.h"
#include "game/minigames/Minigame.h"

namespace stage {
class Collider2D;
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The badge under the boiler's rocks: the boiler-rocks minigame is won on the first frame no rock
// lies over it any more, and the badge is handed over as the episode's revealed word.
class MetalBadge : public Minigame {
public:
    static void Describe(stage::Schema<MetalBadge>& s);

    // The rocks over the badge now.
    int CoveringRocks() const;
    void Win();

protected:
    void Start() override;
    void Update() override;

private:
    // Configuration
    stage::Ref<stage::Object> _minigame;
    stage::Ref<stage::Object> _metalBadge;
    stage::Ref<stage::Object> _rocksParent;

    // Run-time state
    stage::Ref<stage::Collider2D> _collider;
};

}  // namespace hog
