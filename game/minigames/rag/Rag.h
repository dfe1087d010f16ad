#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "game/minigames/Minigame.h"

namespace stage {
class AudioSource;
class Collider2D;
class Object;
class SpriteRenderer;
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The wiping rag: the player drags the rag over a dirty wallet; wherever the rag's head rests on
// a dirt patch, the patch fades while the head gets dirtier. Wiping off the last patch of the
// list slides the rag away and hands over the engraved initials.
class Rag : public Minigame {
public:
    static void Describe(stage::Schema<Rag>& s);

    // A fully opaque patch takes this long to wipe off; a paler one proportionally less.
    static constexpr float SECONDS_PER_ALPHA = 2.0f;
    static constexpr float SLIDE_SECONDS = 1.0f;
    static constexpr stage::Vec3 SLIDE_TO{15, -4, 0};

    void Win();
    void SkipMinigame() { Win(); }

    bool IsDragging() const { return _isDragging; }
    bool CanTouch() const { return _canTouch; }
    // The patch being wiped, or null.
    stage::Collider2D* GetCurrentDirt() const { return _currentDirt.Get(); }

protected:
    void Start() override;
    void Update() override;
    void OnPointerDown(const stage::Pointer& pointer) override;
    void OnPointerDrag(const stage::Pointer& pointer) override;
    void OnPointerUp(const stage::Pointer& pointer) override;

private:
    stage::Routine DirtDisappear(stage::Ref<stage::Collider2D> dirt);
    stage::Routine SlideAway();
    bool HeadOn(const stage::Collider2D& dirt) const;
    void StopRubbing();

    // Configuration
    stage::Ref<stage::Object> _minigame;
    stage::Ref<stage::Object> _initials;
    stage::Ref<stage::SpriteRenderer> _wallet;
    std::vector<stage::Ref<stage::Collider2D>> _dirts;
    std::vector<stage::Ref<stage::SpriteRenderer>> _headDirts;
    stage::Ref<stage::Object> _ragHeadPoint;
    stage::Ref<stage::AudioSource> _ragSource;

    // Run-time state
    stage::Ref<stage::Collider2D> _currentDirt;
    stage::Vec3 _lastMousePosition;
    stage::Vec3 _currentMousePosition;
    bool _isDragging = false;
    // The press that started on the rag was taken (not over the interface, not while busy).
    bool _held = false;
    bool _canTouch = true;
    stage::RoutineHandle _disappear;
};

}  // namespace hog
