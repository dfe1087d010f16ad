/*
 * Shared helpers that show, fade and delay for meta task effects. Fade and After only build
 * routines; Run picks the component that drives them. Objects are held by reference and looked up
 * again after each wait, so one destroyed midway is skipped while the timing goes on.
 */
#include "game/meta/MetaFades.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/meta/MetaGameController.h"

namespace hog {

void MetaFades::SetTreeAlpha(stage::Object& object, float alpha) {
    for (stage::SpriteRenderer* sprite : object.GetComponentsInChildren<stage::SpriteRenderer>(true)) {
        sprite->SetAlpha(alpha);
    }
}

void MetaFades::Show(const stage::Ref<stage::Object>& object, bool shown) {
    if (stage::Object* o = object.Get()) o->SetActive(shown);
}

stage::Routine MetaFades::Fade(stage::Ref<stage::Object> object, float from, float to, float seconds,
                               std::function<void()> onEnd) {
    if (stage::Object* o = object.Get()) SetTreeAlpha(*o, from);
    for (float elapsed = 0; elapsed < seconds;) {
        co_await stage::NextFrame();
        elapsed += stage::Time::DeltaTime();
        // Fading from 1 to 0 over 0.4 s, 0.1 s gives t = 0.25 and alpha 0.75.
        const float t = std::min(1.0f, elapsed / seconds);
        if (stage::Object* o = object.Get()) SetTreeAlpha(*o, from + (to - from) * t);
    }
    // Sets the exact end value, also when seconds is zero and the loop never runs.
    if (stage::Object* o = object.Get()) SetTreeAlpha(*o, to);
    // Called even if the object is gone, so whatever waits for the fade still goes on.
    if (onEnd) onEnd();
}

stage::Routine MetaFades::After(float seconds, std::function<void()> action) {
    co_await stage::Wait(seconds);
    if (action) action();
}

void MetaFades::Run(stage::Component& host, stage::Routine routine) {
    if (host.IsActiveAndEnabled()) {
        host.StartRoutine(std::move(routine));
        return;
    }
    if (MetaGameController* meta = MetaGameController::Instance.Get(); meta && meta->IsActiveAndEnabled()) {
        meta->StartRoutine(std::move(routine));
        return;
    }
    stage::Log::Write("META", "a task effect has nowhere to play");
}

}  // namespace hog
