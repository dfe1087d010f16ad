#include "game/economy/WalletBootstrap.h"

#include "engine/core/Object.h"
#include "game/economy/CurrenciesController.h"
#include "game/economy/EnergyAutoRecharge.h"

namespace hog {

WalletBootstrap::Wallet WalletBootstrap::CreateWallet() {
    Wallet wallet;
    // Components created in this order also start in this order (the start pass keeps it).
    wallet.currencies = CurrenciesController::Instance.Get();
    if (!wallet.currencies) {
        wallet.currencies = stage::Object::Create("CurrenciesController")->AddComponent<CurrenciesController>();
    }
    wallet.recharge = EnergyAutoRecharge::Instance.Get();
    if (!wallet.recharge) {
        wallet.recharge = stage::Object::Create("EnergyAutoRecharge")->AddComponent<EnergyAutoRecharge>();
    }
    return wallet;
}

}  // namespace hog
