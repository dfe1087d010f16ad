/*
 * Moves a toast up from its resting place, holds it there and brings it back. ShowToastWithText
 * starts Slide unless one is already running; Slide keeps animationStarted set until it ends, and
 * OnDisable clears it so that a toast hidden midway can be asked for again.
 */
#include "game/menus/CustomToast.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace hog {

void CustomToast::Describe(stage::Schema<CustomToast>& s) {
    s.Field("toastText", &CustomToast::toastText);
    s.State("animationStarted", &CustomToast::animationStarted);
    s.Method("ShowToastWithText", &CustomToast::ShowToastWithText);
}

void CustomToast::ShowToastWithText() {
    if (animationStarted) return;
    if (!IsActiveAndEnabled()) {
        stage::Log::Write("DIALOGS", "toast '" + GetObject()->GetName() + "' is hidden; nothing shown");
        return;
    }
    StartRoutine(Slide());
}

void CustomToast::OnDisable() {
    // A toast hidden while moving goes back to rest, so the next request starts from there.
    if (animationStarted && _hasRestPosition) {
        if (auto* rect = GetComponent<stage::RectTransform>()) rect->SetAnchoredPosition(_restPosition);
    }
    animationStarted = false;
}

stage::Routine CustomToast::Slide() {
    const stage::Ref<stage::RectTransform> rect(GetComponent<stage::RectTransform>());
    if (!rect) co_return;
    animationStarted = true;
    // The resting place is read once and kept, so later slides start and end at the same point.
    if (!_hasRestPosition) {
        _restPosition = rect->GetAnchoredPosition();
        _hasRestPosition = true;
    }
    const stage::Vec2 start = _restPosition;
    const stage::Canvas* canvas = rect->GetCanvas();
    const float canvasHeight = canvas ? canvas->GetSize().y : 0;
    // A toast 100 high, resting at y -590 in a canvas 1080 high, moves to -590 + 50 + 540 = 0.
    // Without a canvas it rises by only half its own height.
    const stage::Vec2 target{start.x, start.y + rect->GetHeight() / 2 + canvasHeight / 2};
    const auto move = [&](stage::Vec2 from, stage::Vec2 to, float t) {
        if (stage::RectTransform* r = rect.Get()) r->SetAnchoredPosition({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    };

    for (float elapsed = 0; elapsed < MOVE_SECONDS; elapsed += stage::Time::DeltaTime()) {
        move(start, target, elapsed / MOVE_SECONDS);
        co_await stage::NextFrame();
    }
    // The loop stops before the fraction reaches 1, so the end point is set exactly here.
    move(start, target, 1);
    co_await stage::Wait(SHOW_SECONDS);
    for (float elapsed = 0; elapsed < MOVE_SECONDS; elapsed += stage::Time::DeltaTime()) {
        move(target, start, elapsed / MOVE_SECONDS);
        co_await stage::NextFrame();
    }
    move(target, start, 1);
    co_await stage::NextFrame();
    animationStarted = false;
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::CustomToast, "CustomToast")
