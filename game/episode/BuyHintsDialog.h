#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/economy/ICoinsReadout.h"

namespace stage {
class Object;
class Text;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The dialog that sells hints for coins: a magnifier page and an hourglass page, each with packs
// of 1, 3 and 5 whose prices are set on their buttons. Short of coins, it opens the market's
// coins page instead.
class BuyHintsDialog : public stage::Component, public ICoinsReadout {
public:
    static void Describe(stage::Schema<BuyHintsDialog>& s);

    void UpdateCoinsPanelInfo() override;
    void SetLupeTab();
    void SetHourglassTab();
    // The close button: the dialog manager closes the dialog.
    void Close();
    // Buys `count` hints for `amount` coins; false when nothing was bought.
    bool TryToAddLupeHint(int amount, int count);
    bool TryToAddHourglassHint(int amount, int count);

    // The pack buttons: each passes its price.
    void TryToAddLupeHint_1(int amount) { TryToAddLupeHint(amount, 1); }
    void TryToAddLupeHint_3(int amount) { TryToAddLupeHint(amount, 3); }
    void TryToAddLupeHint_5(int amount) { TryToAddLupeHint(amount, 5); }
    void TryToAddHourglassHint_1(int amount) { TryToAddHourglassHint(amount, 1); }
    void TryToAddHourglassHint_3(int amount) { TryToAddHourglassHint(amount, 3); }
    void TryToAddHourglassHint_5(int amount) { TryToAddHourglassHint(amount, 5); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Buy(int amount, int count, bool magnifier);

    // Configuration
    stage::Ref<stage::Object> lupeTab;
    stage::Ref<stage::Object> hourglassTab;
    stage::Ref<stage::Text> coinsText;
    stage::Ref<stage::Object> coins;
};

}  // namespace hog
