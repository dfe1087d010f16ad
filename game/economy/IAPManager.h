#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Text;
class Button;
struct PurchaseEvent;
struct Product;
enum class ProcessingResult;
enum class PurchaseFailureReason;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// Sells the store products (six coin packs, the energy bar and four bundles) through our
// purchase layer and writes their store prices into the market. A paid purchase is granted only
// when its receipt verifies with the store's public key from the build settings and names this
// product and transaction; its goods and the mark of its transaction are one transaction of the
// preference store, so a purchase handed over again (after a kill, or replayed) is never granted
// twice, and it is reported complete only once that is stored.
class IAPManager : public stage::Component {
public:
    static void Describe(stage::Schema<IAPManager>& s);

    // Product suffixes; the identifiers are the application identifier, a dot and these.
    static constexpr const char* coins3000 = "buy3000";
    static constexpr const char* coins8000 = "buy8000";
    static constexpr const char* coins18000 = "buy18000";
    static constexpr const char* coins40000 = "buy40000";
    static constexpr const char* coins110000 = "buy110000";
    static constexpr const char* coins250000 = "buy250000";
    static constexpr const char* energyIncreaseBar = "increase_bar";
    static constexpr const char* megaPack = "pack_mega";
    static constexpr const char* premiumPack = "pack_premium";
    static constexpr const char* starterPack = "pack_starter";
    static constexpr const char* standardPack = "standard_pack";
    static constexpr const char* GRANTED_KEY = "IAP_GRANTED_";

    static std::string ProductId(const char* suffix);

    void BuyCoins3000() { BuyProductID(ProductId(coins3000)); }
    void BuyCoins8000() { BuyProductID(ProductId(coins8000)); }
    void BuyCoins18000() { BuyProductID(ProductId(coins18000)); }
    void BuyCoins40000() { BuyProductID(ProductId(coins40000)); }
    void BuyCoins110000() { BuyProductID(ProductId(coins110000)); }
    void BuyCoins250000() { BuyProductID(ProductId(coins250000)); }
    void BuyIncreaseEnergyBar() { BuyProductID(ProductId(energyIncreaseBar)); }
    void BuyStarterPack() { BuyProductID(ProductId(starterPack)); }
    void BuyStandardPack() { BuyProductID(ProductId(standardPack)); }
    void BuyPremiumPack() { BuyProductID(ProductId(premiumPack)); }
    void BuyMegaPack() { BuyProductID(ProductId(megaPack)); }
    void BuyProductID(const std::string& productId);
    static bool IsInitialized();
    void RestorePurchases() {}
    void enablePriceButtons(bool) {}

    // The purchase layer's callbacks. A purchase may arrive while no market is on screen (at the
    // start, handed over again), so the grant does not need a live manager.
    static stage::ProcessingResult ProcessPurchase(const stage::PurchaseEvent& purchase);
    static void OnPurchaseFailed(const stage::Product& product, stage::PurchaseFailureReason reason);
    // Starts the purchase layer with the eleven products unless it is started.
    static void InitializePurchasing();
    static bool WasGranted(const std::string& transactionId);
    // Lets the next manager start the purchase layer again (tests, after the layer's reset).
    static void ResetForTests() { sInitializing = false; }

protected:
    void Start() override;
    void OnEnable() override;

private:
    void WritePrices();

    static inline bool sInitializing = false;

    stage::Ref<stage::Text> coins3000PriceText;
    stage::Ref<stage::Text> coins8000PriceText;
    stage::Ref<stage::Text> coins18000PriceText;
    stage::Ref<stage::Text> coins40000PriceText;
    stage::Ref<stage::Text> coins110000PriceText;
    stage::Ref<stage::Text> coins250000PriceText;
    stage::Ref<stage::Text> energyIncreasePriceText;
    stage::Ref<stage::Text> megaPackPriceText;
    stage::Ref<stage::Text> premiumPackPriceText;
    stage::Ref<stage::Text> starterPackPriceText;
    stage::Ref<stage::Text> standardPackPriceText;
    stage::Ref<stage::Button> priceBtn3000;
    stage::Ref<stage::Button> priceBtn8000;
    stage::Ref<stage::Button> priceBtn18000;
    stage::Ref<stage::Button> priceBtn40000;
    stage::Ref<stage::Button> priceBtn110000;
    stage::Ref<stage::Button> priceBtn250000;
    stage::Ref<stage::Button> priceBtnEnergyIncrease;
    stage::Ref<stage::Button> priceBtnMegaPack;
    stage::Ref<stage::Button> priceBtnPremiumPack;
    stage::Ref<stage::Button> priceBtnStarterPack;
    stage::Ref<stage::Button> priceBtnStandardPack;
};

}  // namespace hog
