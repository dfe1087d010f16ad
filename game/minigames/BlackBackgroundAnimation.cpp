/*
 * Drives a sprite's colour between transparent and the colour it was drawn with. Appear and
 * Disappear choose the end colour and hand it to Run, which stops a fade still going and then
 * either sets the colour at once or starts the Fade routine. Picture finds the sprite and must run
 * before the first colour change, since it stores the drawn colour.
 */
#include "game/minigames/BlackBackgroundAnimation.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace hog {

void BlackBackgroundAnimation::Describe(stage::Schema<BlackBackgroundAnimation>& s) {
    s.Field("picture", &BlackBackgroundAnimation::picture);
    s.Field("appearOnEnable", &BlackBackgroundAnimation::appearOnEnable);
    s.Method("Appear", &BlackBackgroundAnimation::AppearBound);
    s.Method("Disappear", &BlackBackgroundAnimation::DisappearBound);
}

void BlackBackgroundAnimation::OnEnable() {
    // 0 counts too and shows the backdrop at once; the default of -1 leaves it as it is.
    if (appearOnEnable >= 0) Appear(appearOnEnable);
}

stage::SpriteRenderer* BlackBackgroundAnimation::Picture() {
    stage::SpriteRenderer* sprite = picture.Get();
    if (!sprite) sprite = GetComponent<stage::SpriteRenderer>();
    // The colour it was drawn with is the one it appears to, taken at its first use.
    if (sprite && !_hasInitialColor) {
        _initialColor = sprite->GetColor();
        _hasInitialColor = true;
    }
    return sprite;
}

void BlackBackgroundAnimation::Appear(float seconds, std::function<void()> onCompleted) {
    stage::SpriteRenderer* sprite = Picture();
    if (!sprite) {
        if (onCompleted) onCompleted();
        return;
    }
    // Starts from alpha 0 even when the picture is half visible, whereas Disappear starts from the
    // colour on screen.
    stage::Color from = _initialColor;
    from.a = 0;
    sprite->SetColor(from);
    Run(_initialColor, seconds, std::move(onCompleted));
}

void BlackBackgroundAnimation::Disappear(float seconds, std::function<void()> onCompleted) {
    stage::SpriteRenderer* sprite = Picture();
    if (!sprite) {
        if (onCompleted) onCompleted();
        return;
    }
    stage::Color to = sprite->GetColor();
    to.a = 0;
    Run(to, seconds, std::move(onCompleted));
}

void BlackBackgroundAnimation::Run(stage::Color to, float seconds, std::function<void()> onCompleted) {
    stage::SpriteRenderer* sprite = Picture();
    // Two fades would both write the colour each frame. The action of the stopped one does not
    // run.
    if (stage::RoutineScheduler::IsRunning(_fade)) StopRoutine(_fade);
    if (seconds <= 0 || !IsActiveAndEnabled()) {
        sprite->SetColor(to);
        if (onCompleted) onCompleted();
        return;
    }
    _fade = StartRoutine(Fade(sprite->GetColor(), to, seconds, std::move(onCompleted)));
}

stage::Routine BlackBackgroundAnimation::Fade(stage::Color from, stage::Color to, float seconds,
                                              std::function<void()> onCompleted) {
    for (float elapsed = 0; elapsed < seconds; elapsed += stage::Time::DeltaTime()) {
        // Looked up anew after each wait, as the sprite can be gone by then; the fade then ends
        // without its action.
        stage::SpriteRenderer* sprite = picture.Get() ? picture.Get() : GetComponent<stage::SpriteRenderer>();
        if (!sprite) co_return;
        sprite->SetColor(stage::Color::Lerp(from, to, elapsed / seconds));
        co_await stage::NextFrame();
    }
    stage::SpriteRenderer* sprite = picture.Get() ? picture.Get() : GetComponent<stage::SpriteRenderer>();
    // The loop stops short of the end colour: with 0.5 seconds and frames of 0.2 it draws at 0,
    // 0.4 and 0.8 of the way.
    if (sprite) sprite->SetColor(to);
    if (onCompleted) onCompleted();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::BlackBackgroundAnimation, "BlackBackgroundAnimation")
