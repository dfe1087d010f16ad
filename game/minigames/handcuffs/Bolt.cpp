/*
 * Animates a bolt in one of two ways: Shake brings it back to where it was, TurnOut ends with its
 * object inactive. The caller chooses between them; _isRusty is not consulted here. Both mark the
 * bolt as moving before their routine starts and call done as the last step.
 */
#include "game/minigames/handcuffs/Bolt.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace hog {

void Bolt::Describe(stage::Schema<Bolt>& s) {
    s.Field("_number", &Bolt::_number);
    s.Field("_isRusty", &Bolt::_isRusty);
    s.State("_moving", &Bolt::_moving);
}

void Bolt::SetColliderEnabled(bool enabled) {
    if (auto* collider = GetComponent<stage::Collider2D>()) collider->SetEnabled(enabled);
}

bool Bolt::IsColliderEnabled() const {
    const auto* collider = GetComponent<stage::Collider2D>();
    return collider && collider->IsEnabled();
}

void Bolt::Shake(std::function<void()> done) {
    _moving = true;
    StartRoutine(Shaking(std::move(done)));
}

void Bolt::TurnOut(std::function<void()> done) {
    _moving = true;
    StartRoutine(Turning(std::move(done)));
}

stage::Routine Bolt::Shaking(std::function<void()> done) {
    // Both halves of the tilt are measured from this angle, so repeated shakes do not add up.
    const float start = GetTransform().GetLocalRotation();
    for (float t = 0; t < SHAKE_SECONDS; t += stage::Time::DeltaTime()) {
        // Halfway through, at 0.1 s, the bolt is tilted by 5 degrees.
        GetTransform().SetLocalRotation(start + SHAKE_DEGREES * t / SHAKE_SECONDS);
        co_await stage::NextFrame();
    }
    for (float t = 0; t < SHAKE_SECONDS; t += stage::Time::DeltaTime()) {
        GetTransform().SetLocalRotation(start + SHAKE_DEGREES * (1 - t / SHAKE_SECONDS));
        co_await stage::NextFrame();
    }
    // The loop ends just short of the full way back, so the exact angle is restored here.
    GetTransform().SetLocalRotation(start);
    _moving = false;
    if (done) done();
}

stage::Routine Bolt::Turning(std::function<void()> done) {
    // Two turns out of the thread, then it drops away and fades.
    const float start = GetTransform().GetLocalRotation();
    for (float t = 0; t < TURN_SECONDS; t += stage::Time::DeltaTime()) {
        GetTransform().SetLocalRotation(start + 720.0f * t / TURN_SECONDS);
        co_await stage::NextFrame();
    }
    const stage::Vec3 from = GetTransform().GetLocalPosition();
    auto* sprite = GetComponent<stage::SpriteRenderer>();
    for (float t = 0; t < FALL_SECONDS; t += stage::Time::DeltaTime()) {
        const float k = t / FALL_SECONDS;
        // The squared k makes the drop speed up like a fall: at half time the bolt is only 0.625
        // of its 2.5 down, while its alpha is already 0.5.
        GetTransform().SetLocalPosition(from - stage::Vec3{0, FALL_DISTANCE * k * k, 0});
        if (sprite) sprite->SetAlpha(1 - k);
        co_await stage::NextFrame();
    }
    // Cleared before done runs, so the callback finds the bolt at rest.
    _moving = false;
    GetObject()->SetActive(false);
    if (done) done();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::Bolt, "Bolt")
