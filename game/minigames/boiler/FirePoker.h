#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace stage {
class AudioSource;
class BoxCollider2D;
class Collider2D;
class SpriteRenderer;
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class BoilerAudio;

// The fire poker in the boiler: dragged by the player inside the border, its head pushes the
// rock its leading edge is in along with the drag. The boiler's light and glow pulse meanwhile.
class FirePoker : public stage::Component {
public:
    static void Describe(stage::Schema<FirePoker>& s);

    static constexpr float PULSE_SECONDS = 2.0f;

    const stage::BoxCollider2D* GetRockPushedLast() const { return _currentRockMoving.Get(); }

protected:
    void Start() override;
    void OnPointerDown(const stage::Pointer& pointer) override;
    void OnPointerDrag(const stage::Pointer& pointer) override;

private:
    bool CanTouch() const;
    void PushRocks(float dx, float dy);
    stage::Routine Pulse();

    // Configuration
    std::vector<stage::Ref<stage::BoxCollider2D>> _rocks;
    std::vector<stage::Ref<stage::AudioSource>> _rocksAudioSources;
    stage::Ref<stage::Collider2D> _border;
    stage::Ref<stage::Collider2D> _firePokerHeadPoint;
    stage::Ref<stage::SpriteRenderer> _boilderLight;
    stage::Ref<stage::SpriteRenderer> _glowLight;
    stage::Ref<BoilerAudio> _boilderAudio;

    // Run-time state
    stage::Vec3 _lastMousePosition;
    bool _movingRight = false;
    bool _movingUp = false;
    stage::Ref<stage::BoxCollider2D> _currentRockMoving;
    bool _canTouch = true;
};

}  // namespace hog
