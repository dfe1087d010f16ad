/*
 * Plays the coin reward in three stages: the reward object flies to the coin icon while shrinking,
 * the number counts up to the wallet's balance, and the icon pulses once. It does not change the
 * wallet; callers grant first and pass the amount just added. The completion callback comes after
 * the pulse, or at once when the read-out is hidden, so a caller can hang its next step on it.
 */
#include "game/economy/CoinsPanelAnimations.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrenciesController.h"

namespace hog {

void CoinsPanelAnimations::Describe(stage::Schema<CoinsPanelAnimations>& s) {
    s.Field("_coinsCount", &CoinsPanelAnimations::_coinsCount);
    s.Field("_coinIcon", &CoinsPanelAnimations::_coinIcon);
    s.State("_animating", &CoinsPanelAnimations::_animating);
}

void CoinsPanelAnimations::SetTargets(stage::Text* coinsCount, stage::Object* coinIcon) {
    _coinsCount = stage::Ref<stage::Text>(coinsCount);
    _coinIcon = stage::Ref<stage::Object>(coinIcon);
}

void CoinsPanelAnimations::StartCoinsAnimation(stage::Object* reward, int amount,
                                               std::function<void()> onCompleteAction) {
    if (!GetObject()->IsActiveInHierarchy()) {
        // Nothing to animate on: the caller's sequence still goes on.
        stage::Log::Write("WALLET", "the coin read-out is hidden; the coin animation is skipped");
        if (onCompleteAction) onCompleteAction();
        return;
    }
    // The routine keeps a handle to the reward because the object may be destroyed during the
    // flight; the later stages then still run.
    StartRoutine(CoinsAnimation(stage::Ref<stage::Object>(reward), amount, std::move(onCompleteAction)));
}

stage::Routine CoinsPanelAnimations::CoinsAnimation(stage::Ref<stage::Object> reward, int amount,
                                                    std::function<void()> onComplete) {
    _animating = true;
    // Without a reward object the flight is skipped and the count begins directly.
    if (reward) {
        const stage::Vec3 from = reward->GetTransform().GetPosition();
        const stage::Vec3 fromScale = reward->GetTransform().GetLocalScale();
        // With no icon to aim at, the target is the starting point and the reward shrinks on the
        // spot.
        const stage::Vec3 to = _coinIcon ? _coinIcon->GetTransform().GetPosition() : from;
        for (float elapsed = 0; elapsed < FLIGHT_SECONDS; elapsed += stage::Time::DeltaTime()) {
            const float t = std::clamp(elapsed / FLIGHT_SECONDS, 0.f, 1.f);
            if (stage::Object* r = reward.Get()) {
                r->GetTransform().SetPosition(stage::Mathf::Lerp(from, to, t));
                r->GetTransform().SetLocalScale(stage::Mathf::Lerp(fromScale, stage::Vec3{0, 0, 0}, t));
            }
            co_await stage::NextFrame();
        }
    }
    // The grant is already in the wallet: count from the balance before it to the balance now.
    const CurrenciesController* wallet = CurrenciesController::Instance.Get();
    // Read after the flight, so wallet changes made during it are included. With a balance of 130
    // and an amount of 30, the count runs from 100 to 130.
    const int end = wallet ? wallet->GetCoinsCount() : 0;
    const int start = end - amount;
    for (float elapsed = 0; elapsed < COUNT_SECONDS; elapsed += stage::Time::DeltaTime()) {
        const float t = std::clamp(elapsed / COUNT_SECONDS, 0.f, 1.f);
        // The fraction is cut off, so the number moves in whole coins: a quarter of the way
        // through an amount of 30, 7 have been added.
        if (stage::Text* text = _coinsCount.Get()) text->SetText(stage::NumberFormat::ToDecimal(start + int(t * float(amount))));
        co_await stage::NextFrame();
    }
    // The loop stops before its fraction reaches 1, so the exact balance is written here.
    if (stage::Text* text = _coinsCount.Get()) text->SetText(stage::NumberFormat::ToDecimal(end));
    const stage::Vec3 iconScale = _coinIcon ? _coinIcon->GetTransform().GetLocalScale() : stage::Vec3{1, 1, 1};
    const stage::Vec3 grown = iconScale + stage::Vec3{PULSE_GROWTH, PULSE_GROWTH, PULSE_GROWTH};
    // The first half grows the icon and the second shrinks it back, each lasting PULSE_SECONDS.
    for (int half = 0; half < 2; ++half) {
        for (float elapsed = 0; elapsed < PULSE_SECONDS; elapsed += stage::Time::DeltaTime()) {
            const float t = std::clamp(elapsed / PULSE_SECONDS, 0.f, 1.f);
            if (stage::Object* icon = _coinIcon.Get()) {
                icon->GetTransform().SetLocalScale(half == 0 ? stage::Mathf::Lerp(iconScale, grown, t)
                                                             : stage::Mathf::Lerp(grown, iconScale, t));
            }
            co_await stage::NextFrame();
        }
    }
    // Puts back the exact scale; the last step of the loop falls slightly short, and the leftover
    // would build up over repeated animations.
    if (stage::Object* icon = _coinIcon.Get()) icon->GetTransform().SetLocalScale(iconScale);
    if (onComplete) onComplete();
    // The flag stays set through the callback and until the next frame, so code run by the
    // callback still sees the animation as active.
    co_await stage::NextFrame();
    _animating = false;
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::CoinsPanelAnimations, "CoinsPanelAnimations")
