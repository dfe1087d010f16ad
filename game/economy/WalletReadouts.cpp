/*
 * Copies the wallet's current counts into labels and the energy bar. Each Show function looks the
 * wallet up on the call and keeps nothing, so a panel has to call again after a count changes.
 */
#include "game/economy/WalletReadouts.h"

#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/economy/CurrenciesController.h"

namespace hog {

std::string EnergyReadout(int energy, int maxEnergy) {
    return stage::NumberFormat::ToDecimal(energy) + "/" + stage::NumberFormat::ToDecimal(maxEnergy);
}

void ShowEnergy(stage::Text* count, stage::UiImage* bar) {
    const CurrenciesController* wallet = CurrenciesController::Instance.Get();
    if (!wallet) return;
    const int energy = wallet->GetEnergyCount();
    const int max = wallet->GetMaxEnergyCount();
    if (count) count->SetText(EnergyReadout(energy, max));
    // The filled share: 30 of 120 gives 0.25. A maximum of zero or less shows an empty bar instead
    // of dividing by it.
    if (bar) bar->SetFillAmount(max > 0 ? float(energy) / float(max) : 0.f);
}

void ShowCoins(stage::Text* count) {
    const CurrenciesController* wallet = CurrenciesController::Instance.Get();
    if (wallet && count) count->SetText(stage::NumberFormat::ToDecimal(wallet->GetCoinsCount()));
}

void ShowStars(stage::Text* count) {
    const CurrenciesController* wallet = CurrenciesController::Instance.Get();
    if (wallet && count) count->SetText(stage::NumberFormat::ToDecimal(wallet->GetStarsCount()));
}

}  // namespace hog
