#pragma once

namespace hog {

class CurrenciesController;
class EnergyAutoRecharge;

// What the start-up object calls to put the wallet in place: the currencies controller first,
// then the energy recharge, each on its own surviving root object, so the wallet has read its
// counts before the recharge's catch-up adds to them. Later calls find the live instances and
// make nothing new.
class WalletBootstrap {
public:
    struct Wallet {
        CurrenciesController* currencies = nullptr;
        EnergyAutoRecharge* recharge = nullptr;
    };
    static Wallet CreateWallet();
};

}  // namespace hog
