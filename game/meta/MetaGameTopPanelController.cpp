/*
 * Drives the meta game's top bar through a single instance. Awake claims the slot, Start lends the
 * countdown text to EnergyAutoRecharge and fills the readouts, and OnDestroy takes both back.
 * Plain updates set the readouts directly, while granted energy runs a routine that moves the bar
 * from the earlier amount to the present one. The wallet must already hold the granted energy when
 * that routine starts, because it subtracts the amount to find its starting point.
 */
#include "game/meta/MetaGameTopPanelController.h"

#include <algorithm>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/assets/Schema.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/economy/CurrenciesController.h"
#include "game/economy/WalletReadouts.h"
#include "game/economy/EnergyAutoRecharge.h"

namespace hog {

void MetaGameTopPanelController::Describe(stage::Schema<MetaGameTopPanelController>& s) {
    s.Field("energyCountText", &MetaGameTopPanelController::energyCountText);
    s.Field("energyProgress", &MetaGameTopPanelController::energyProgress);
    s.Field("energyPanelAnim", &MetaGameTopPanelController::energyPanelAnim);
    s.Field("energyIconAnim", &MetaGameTopPanelController::energyIconAnim);
    s.Field("timerText", &MetaGameTopPanelController::timerText);
    s.Field("coinsCountText", &MetaGameTopPanelController::coinsCountText);
    s.Field("starsCountText", &MetaGameTopPanelController::starsCountText);
}

void MetaGameTopPanelController::Awake() { _isInstance = stage::ClaimSingleInstance(Instance, this); }

void MetaGameTopPanelController::OnDestroy() {
    // A duplicate that lost the claim lent no text in Start, so it has nothing to take back.
    if (!_isInstance) return;
    if (Instance.Get() == this) Instance = {};
    EnergyAutoRecharge* recharge = EnergyAutoRecharge::Instance.Get();
    // The text is withdrawn only while it is still this panel's own; another panel may have set
    // its text since, and would lose its countdown.
    if (recharge && recharge->GetTimeText() == timerText.Get()) recharge->SetTimeText(nullptr);
}

void MetaGameTopPanelController::Start() {
    if (!_isInstance) return;
    if (stage::SkeletonGraphic* icon = energyIconAnim.Get()) icon->SetAnimation(0, "energy_idle", false);
    if (stage::SkeletonGraphic* panel = energyPanelAnim.Get()) panel->GetObject()->SetActive(false);
    if (EnergyAutoRecharge* recharge = EnergyAutoRecharge::Instance.Get()) recharge->SetTimeText(timerText.Get());
    UpdateEnergyPanelInfo();
    UpdateCoinsPanelInfo();
    UpdateStarsPanelInfo();
}

void MetaGameTopPanelController::UpdateEnergyPanelInfo() { ShowEnergy(energyCountText.Get(), energyProgress.Get()); }

void MetaGameTopPanelController::UpdateCoinsPanelInfo() { ShowCoins(coinsCountText.Get()); }

void MetaGameTopPanelController::UpdateStarsPanelInfo() { ShowStars(starsCountText.Get()); }

void MetaGameTopPanelController::AnimateEnergyProgress(int amountOfEnergy) {
    // An inactive panel skips the routine, and with it the energy text that the routine sets at
    // its end.
    if (!IsActiveAndEnabled()) return;
    StartRoutine(EnergyProgress(amountOfEnergy));
}

stage::Routine MetaGameTopPanelController::EnergyProgress(int amount) {
    if (amount > 0) {
        if (stage::SkeletonGraphic* panel = energyPanelAnim.Get()) {
            panel->GetObject()->SetActive(true);
            panel->SetAnimation(0, "energy_idle", false);
        }
        if (stage::SkeletonGraphic* icon = energyIconAnim.Get()) icon->SetAnimation(0, "energy_recharge", false);
    }
    const CurrenciesController* wallet = CurrenciesController::Instance.Get();
    if (!wallet) co_return;
    // Both values are read once, so the bar and the final text show the wallet as it stood at this
    // point.
    const int energy = wallet->GetEnergyCount();
    // The floor of 1 keeps the divisions below from dividing by zero.
    const int max = std::max(1, wallet->GetMaxEnergyCount());
    const float to = float(energy) / float(max);
    // With 60 of 100 energy after a grant of 20, the bar runs from 0.4 to 0.6 and stands at 0.5
    // halfway.
    const float from = float(energy - amount) / float(max);
    if (stage::UiImage* bar = energyProgress.Get()) bar->SetFillAmount(from);
    for (float elapsed = 0; elapsed < FILL_SECONDS;) {
        co_await stage::NextFrame();
        elapsed += stage::Time::DeltaTime();
        // A long frame can overshoot the fill time; the cap keeps the bar from passing its target.
        const float t = std::min(1.0f, elapsed / FILL_SECONDS);
        if (stage::UiImage* bar = energyProgress.Get()) bar->SetFillAmount(from + (to - from) * t);
    }
    if (stage::Text* t = energyCountText.Get()) {
        t->SetText(EnergyReadout(energy, max));
    }
    co_await stage::Wait(GLOW_SECONDS);
    if (stage::SkeletonGraphic* panel = energyPanelAnim.Get()) panel->GetObject()->SetActive(false);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::MetaGameTopPanelController, "MetaGameTopPanelController")
