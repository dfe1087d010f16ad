/*
 * Moves the poker by the pointer's steps and carries rocks along with its head, while a separate
 * endless routine pulses the boiler's light. A press records where the drag begins and enables the
 * rocks' colliders; each drag event then moves the poker, offers the same step to every rock and
 * records the new pointer position. The geometry is left to RockPush, and both handlers depend on
 * the running minigame accepting input.
 */
#include "game/minigames/boiler/FirePoker.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Pointer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/boiler/RockPush.h"
#include "game/sound/BoilerAudio.h"

namespace hog {

void FirePoker::Describe(stage::Schema<FirePoker>& s) {
    s.Field("_rocks", &FirePoker::_rocks);
    s.Field("_rocksAudioSources", &FirePoker::_rocksAudioSources);
    s.Field("_border", &FirePoker::_border);
    s.Field("_firePokerHeadPoint", &FirePoker::_firePokerHeadPoint);
    s.Field("_boilderLight", &FirePoker::_boilderLight);
    s.Field("_glowLight", &FirePoker::_glowLight);
    s.Field("_boilderAudio", &FirePoker::_boilderAudio);
    s.State("_lastMousePosition", &FirePoker::_lastMousePosition);
    s.State("_canTouch", &FirePoker::_canTouch);
}

void FirePoker::Start() { StartRoutine(Pulse()); }

// With no minigame running the poker cannot be used, whatever `_canTouch` says.
bool FirePoker::CanTouch() const {
    // The badge's minigame is the one running while the poker can be used.
    const Minigame* running = Minigame::Running();
    return _canTouch && running && running->AcceptsInput();
}

stage::Routine FirePoker::Pulse() {
    // The light and the glow fade in and out together, each from where it is now.
    for (;;) {
        stage::SpriteRenderer* lights[] = {_boilderLight.Get(), _glowLight.Get()};
        stage::Color from[2];
        stage::Color to[2];
        for (int i = 0; i < 2; ++i) {
            from[i] = lights[i] ? lights[i]->GetColor() : stage::Color::White();
            to[i] = from[i];
            // Only an alpha of exactly 0 fades in; any other fades out. A light authored at 0.4
            // first goes to 0, and from then on swings between 0 and 1.
            to[i].a = from[i].a == 0 ? 1.0f : 0.0f;
        }
        for (float elapsed = 0; elapsed < PULSE_SECONDS; elapsed += stage::Time::DeltaTime()) {
            const float t = elapsed / PULSE_SECONDS;
            // The renderers are looked up again every frame, since they may have gone while the
            // routine was waiting.
            if (stage::SpriteRenderer* light = _boilderLight.Get()) light->SetColor(stage::Color::Lerp(from[0], to[0], t));
            if (stage::SpriteRenderer* glow = _glowLight.Get()) glow->SetColor(stage::Color::Lerp(from[1], to[1], t));
            co_await stage::NextFrame();
        }
        // The loop ends before t reaches 1, so the target is set outright. Without this a faded
        // light would keep a trace of alpha, fail the test for 0 in the next round and never come
        // back up.
        if (stage::SpriteRenderer* light = _boilderLight.Get()) light->SetColor(to[0]);
        if (stage::SpriteRenderer* glow = _glowLight.Get()) glow->SetColor(to[1]);
    }
}

void FirePoker::OnPointerDown(const stage::Pointer& pointer) {
    if (!CanTouch()) return;
    // Without this the first drag step would be measured from the end of the previous drag and
    // make the poker jump.
    _lastMousePosition = Minigame::PointerWorld(pointer);
    for (const auto& rock : _rocks) {
        if (stage::BoxCollider2D* collider = rock.Get()) collider->SetEnabled(true);
    }
}

void FirePoker::OnPointerDrag(const stage::Pointer& pointer) {
    if (!CanTouch()) return;
    const stage::Vec3 now = Minigame::PointerWorld(pointer);
    const float dx = now.x - _lastMousePosition.x;
    const float dy = now.y - _lastMousePosition.y;
    const stage::Collider2D* border = _border.Get();
    if (border) {
        // Adding the step, instead of placing the poker at the pointer, keeps it held by the spot
        // where it was grabbed.
        const stage::Vec3 moved = GetTransform().GetPosition() + stage::Vec3{dx, dy, 0};
        GetTransform().SetPosition(RockPush::ClampPoker(moved, border->GetBounds()));
    }
    // Rocks get the pointer's full step, even when the border has held the poker back.
    PushRocks(dx, dy);
    _movingRight = dx > 0;
    _movingUp = dy > 0;
    _lastMousePosition = now;
}

void FirePoker::PushRocks(float dx, float dy) {
    const stage::Collider2D* head = _firePokerHeadPoint.Get();
    const stage::Collider2D* border = _border.Get();
    if (!head || !border) return;
    const stage::Bounds headBounds = head->GetBounds();
    for (size_t i = 0; i < _rocks.size(); ++i) {
        stage::BoxCollider2D* rock = _rocks[i].Get();
        if (!rock || !rock->GetObject()->IsActiveInHierarchy()) continue;
        const RockPush::Contact contact = RockPush::Touch(headBounds, [rock](stage::Vec2 p) { return rock->OverlapPoint(p); });
        if (!RockPush::Pushes(contact, dx, dy)) continue;
        stage::Transform& t = rock->GetTransform();
        // A rock sitting exactly on the head's centre has no side to be pushed from.
        if (t.GetPosition().XY() == headBounds.Center().XY()) continue;
        t.SetPosition(RockPush::ClampRock(t.GetPosition() + stage::Vec3{dx, dy, 0}, border->GetBounds()));
        // The sound starts only when the pushed rock changes, not on every drag step. The last
        // rock is remembered between drags, so pushing the same one again is silent.
        if (_currentRockMoving.Get() != rock) {
            if (BoilerAudio* audio = _boilderAudio.Get()) {
                // Sources are matched to rocks by index; a rock beyond the end of that list passes
                // null.
                audio->PlayRockClip(i < _rocksAudioSources.size() ? _rocksAudioSources[i].Get() : nullptr);
            }
            _currentRockMoving = stage::Ref<stage::BoxCollider2D>(rock);
        }
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::FirePoker, "FirePoker")
