/*
 * Runs the store from start-up to grant. One catalogue table ties each product suffix to its goods
 * and also supplies the product list handed to the purchase layer. The first manager to start
 * opens that layer, which answers later through static callbacks: prices go to the live managers,
 * paid purchases to ProcessPurchase and failures to OnPurchaseFailed. A Buy method therefore only
 * sends a request and gets no result back. The goods and the mark of each transaction go through
 * the preference store, so they outlast the managers.
 */
#include "game/economy/IAPManager.h"

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/PurchaseService.h"
#include "engine/services/Receipts.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/analytics/EventsLogger.h"
#include "game/analytics/PlayersTrail.h"
#include "game/economy/CoinsPanelAnimations.h"
#include "game/economy/CurrenciesController.h"
#include "game/economy/PurchaseSheet.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/localization/LocalizedText.h"
#include "game/menus/DialogsController.h"

namespace hog {

namespace {

// What a completed purchase grants.
struct Goods {
    const char* suffix;
    int coins;
    int energy;  // bundles only; the energy bar fills to its new maximum
    int hints;   // of each kind
    // Checked before the amounts: a row with this set grants the larger bar and nothing from its
    // other columns.
    bool increaseBar;
    bool starter;
};

// The columns follow Goods, so the standardPack row grants 10000 coins, 30 energy and 5 hints of
// each kind. A row added here is registered with the store by InitializePurchasing, but it still
// needs its own entry in WritePrices and its own Buy method.
constexpr Goods CATALOGUE[] = {
    {IAPManager::coins3000, 3000, 0, 0, false, false},
    {IAPManager::coins8000, 8000, 0, 0, false, false},
    {IAPManager::coins18000, 18000, 0, 0, false, false},
    {IAPManager::coins40000, 40000, 0, 0, false, false},
    {IAPManager::coins110000, 110000, 0, 0, false, false},
    {IAPManager::coins250000, 250000, 0, 0, false, false},
    {IAPManager::energyIncreaseBar, 0, 0, 0, true, false},
    {IAPManager::megaPack, 50000, 120, 25, false, false},
    {IAPManager::premiumPack, 20000, 120, 10, false, false},
    {IAPManager::starterPack, 5000, 60, 3, false, true},
    {IAPManager::standardPack, 10000, 30, 5, false, false},
};

// Compares full identifiers, because a purchase carries those and not the suffixes. The returned
// pointer leads into the constant table, so it stays valid and nobody frees it; an identifier that
// matches no row gives null.
const Goods* GoodsOf(const std::string& productId) {
    for (const Goods& g : CATALOGUE) {
        if (productId == IAPManager::ProductId(g.suffix)) return &g;
    }
    return nullptr;
}

// One key per transaction: T1 becomes the global form of IAP_GRANTED_T1. ProcessPurchase writes
// the mark and WasGranted looks it up, so both must build the key here; a changed format would
// make old purchases look new.
std::string GrantedKey(const std::string& transactionId) {
    return PrefKeys::Global(std::string(IAPManager::GRANTED_KEY) + transactionId);
}

}  // namespace

void IAPManager::Describe(stage::Schema<IAPManager>& s) {
    s.Field("coins3000PriceText", &IAPManager::coins3000PriceText);
    s.Field("coins8000PriceText", &IAPManager::coins8000PriceText);
    s.Field("coins18000PriceText", &IAPManager::coins18000PriceText);
    s.Field("coins40000PriceText", &IAPManager::coins40000PriceText);
    s.Field("coins110000PriceText", &IAPManager::coins110000PriceText);
    s.Field("coins250000PriceText", &IAPManager::coins250000PriceText);
    s.Field("energyIncreasePriceText", &IAPManager::energyIncreasePriceText);
    s.Field("megaPackPriceText", &IAPManager::megaPackPriceText);
    s.Field("premiumPackPriceText", &IAPManager::premiumPackPriceText);
    s.Field("starterPackPriceText", &IAPManager::starterPackPriceText);
    s.Field("standardPackPriceText", &IAPManager::standardPackPriceText);
    s.Field("priceBtn3000", &IAPManager::priceBtn3000);
    s.Field("priceBtn8000", &IAPManager::priceBtn8000);
    s.Field("priceBtn18000", &IAPManager::priceBtn18000);
    s.Field("priceBtn40000", &IAPManager::priceBtn40000);
    s.Field("priceBtn110000", &IAPManager::priceBtn110000);
    s.Field("priceBtn250000", &IAPManager::priceBtn250000);
    s.Field("priceBtnEnergyIncrease", &IAPManager::priceBtnEnergyIncrease);
    s.Field("priceBtnMegaPack", &IAPManager::priceBtnMegaPack);
    s.Field("priceBtnPremiumPack", &IAPManager::priceBtnPremiumPack);
    s.Field("priceBtnStarterPack", &IAPManager::priceBtnStarterPack);
    s.Field("priceBtnStandardPack", &IAPManager::priceBtnStandardPack);
    s.Method("BuyCoins3000", &IAPManager::BuyCoins3000);
    s.Method("BuyCoins8000", &IAPManager::BuyCoins8000);
    s.Method("BuyCoins18000", &IAPManager::BuyCoins18000);
    s.Method("BuyCoins40000", &IAPManager::BuyCoins40000);
    s.Method("BuyCoins110000", &IAPManager::BuyCoins110000);
    s.Method("BuyCoins250000", &IAPManager::BuyCoins250000);
    s.Method("BuyIncreaseEnergyBar", &IAPManager::BuyIncreaseEnergyBar);
    s.Method("BuyStarterPack", &IAPManager::BuyStarterPack);
    s.Method("BuyStandardPack", &IAPManager::BuyStandardPack);
    s.Method("BuyPremiumPack", &IAPManager::BuyPremiumPack);
    s.Method("BuyMegaPack", &IAPManager::BuyMegaPack);
    s.Method("RestorePurchases", &IAPManager::RestorePurchases);
}

// An application identifier of a.b and the suffix buy3000 give a.b.buy3000. Registration, lookup,
// prices and the Buy methods must all use this one form.
std::string IAPManager::ProductId(const char* suffix) { return PrefKeys::ApplicationIdentifier() + "." + suffix; }

bool IAPManager::IsInitialized() { return stage::PurchaseService::IsInitialized(); }

bool IAPManager::WasGranted(const std::string& transactionId) {
    return GamePreferences::Store().HasKey(GrantedKey(transactionId));
}

// May be called by each manager that starts: the flag covers the time while the layer is starting,
// IsInitialized the time after that.
void IAPManager::InitializePurchasing() {
    if (sInitializing || IsInitialized()) return;
    sInitializing = true;
    std::vector<stage::ProductDefinition> products;
    for (const Goods& g : CATALOGUE) products.push_back({ProductId(g.suffix), stage::ProductType::CONSUMABLE});
    stage::StoreListener listener;
    // The callback looks the managers up when it runs instead of capturing one, since the manager
    // that started the layer may be gone by then.
    listener.onInitialized = [] {
        for (IAPManager* manager : stage::World::FindObjectsOfType<IAPManager>()) manager->WritePrices();
    };
    // Clearing the flag lets the next Start try again; left set, it would make every later call
    // return at the guard above.
    listener.onInitializeFailed = [](stage::InitializationFailureReason reason, const std::string& message) {
        sInitializing = false;
        stage::Log::Write("STORE", std::string("the store did not start: ") + stage::FailureReasonName(reason) + " (" +
                                       message + ")");
    };
    listener.processPurchase = &IAPManager::ProcessPurchase;
    listener.onPurchaseFailed = &IAPManager::OnPurchaseFailed;
    if (!stage::PurchaseService::IsConfigured()) stage::PurchaseService::Configure(stage::PurchaseService::OptionsFromSettings());
    stage::PurchaseService::SetLocale(LocalizedText::TableLanguage());
    stage::PurchaseService::Initialize(std::move(listener), std::move(products));
}

void IAPManager::Start() { InitializePurchasing(); }

// Covers a manager enabled after the store came up, which missed the onInitialized callback.
// Before that nothing is written here, and the callback fills the texts later.
void IAPManager::OnEnable() {
    if (IsInitialized()) WritePrices();
}

void IAPManager::WritePrices() {
    const std::pair<const char*, stage::Text*> texts[] = {
        {coins3000, coins3000PriceText.Get()},       {coins8000, coins8000PriceText.Get()},
        {coins18000, coins18000PriceText.Get()},     {coins40000, coins40000PriceText.Get()},
        {coins110000, coins110000PriceText.Get()},   {coins250000, coins250000PriceText.Get()},
        {energyIncreaseBar, energyIncreasePriceText.Get()}, {megaPack, megaPackPriceText.Get()},
        {premiumPack, premiumPackPriceText.Get()},   {starterPack, starterPackPriceText.Get()},
        {standardPack, standardPackPriceText.Get()},
    };
    // A pair with no text assigned or no known product is skipped, and the text then keeps what it
    // showed. The price string is used as the store formatted it.
    for (const auto& [suffix, text] : texts) {
        const stage::Product* product = stage::PurchaseService::FindProduct(ProductId(suffix));
        if (text && product) text->SetText(product->localizedPriceString);
    }
}

void IAPManager::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        stage::Log::Write("STORE", "BuyProductID FAIL. Not initialized.");
        if (PurchaseSheet* sheet = PurchaseSheet::Find()) sheet->ShowMessage("purchase.not_ready");
        return;
    }
    const stage::Product* product = stage::PurchaseService::FindProduct(productId);
    if (!product || !product->availableToPurchase) {
        stage::Log::Write("STORE", "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
        return;
    }
    stage::Log::Write("STORE", "Purchasing product asynchronously: '" + product->definition.id + "'");
    stage::PurchaseService::InitiatePurchase(productId);
}

// The checks run in a fixed order: receipt, earlier grant, wallet, then the grant itself. PENDING
// leaves the purchase with the store to be handed over again and COMPLETE ends it, so COMPLETE may
// be returned only when the mark of the transaction is stored.
stage::ProcessingResult IAPManager::ProcessPurchase(const stage::PurchaseEvent& purchase) {
    // The receipt must be the store's, for this product and this transaction; a forged, borrowed
    // or altered one grants nothing and stays with the store. Its content is never logged.
    const std::optional<stage::ReceiptPayload> receipt =
        stage::Receipts::Verify(purchase.receipt, stage::Settings::GetString("receiptKey"));
    // The empty receipt must be ruled out first, as the other tests read from it. Matching the
    // transaction matters for the mark below: it is kept under the purchase's transaction
    // identifier, so the receipt has to vouch for that same identifier.
    if (!receipt || receipt->appId != PrefKeys::ApplicationIdentifier() || receipt->productId != purchase.productId ||
        receipt->transactionId != purchase.transactionId) {
        stage::Log::Write("STORE", "a purchase came with a receipt that does not verify; nothing is granted");
        if (PurchaseSheet* sheet = PurchaseSheet::Find()) sheet->ShowMessage("purchase.not_verified");
        return stage::ProcessingResult::PENDING;
    }
    if (WasGranted(purchase.transactionId)) {
        stage::Log::Write("STORE", "a purchase already granted was handed over again; nothing is added");
        return stage::ProcessingResult::COMPLETE;
    }
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    if (!wallet) {
        stage::Log::Write("STORE", "no wallet; the purchase waits with the store");
        return stage::ProcessingResult::PENDING;
    }
    const Goods* goods = GoodsOf(purchase.productId);
    const int coinsBefore = wallet->GetCoinsCount();
    int coins = 0;
    {
        // The goods and the mark of their transaction are stored together or not at all.
        stage::PreferenceStore::Batch grant(GamePreferences::Store());
        // This branch leaves coins at 0, so the coin animation, the event and the trail entry
        // below are skipped.
        if (goods && goods->increaseBar) {
            wallet->IncreaseBar();
        } else if (goods) {
            // Hints are tied to energy: a row with hints but 0 energy would grant none. Coin packs
            // have 0 in both columns and skip this block.
            if (goods->energy > 0) {
                wallet->AddEnergy(goods->energy, true, true);
                wallet->AddTimeHint(goods->hints, true);
                wallet->AddLupeHint(goods->hints, true);
            }
            // MarketDialog reads this mark to offer the standard pack in place of the starter
            // pack.
            if (goods->starter) GamePreferences::Mark(PrefKeys::STARTER_PACK_WAS_BOUGHT);
            coins = goods->coins;
        }
        wallet->AddCoins(coins, true);
        GamePreferences::Store().SetInt(GrantedKey(purchase.transactionId), 1);
        // Nothing below may run before the commit succeeds, or the animation and the events would
        // report coins that were not stored.
        if (!grant.Commit()) {
            stage::Log::Write("STORE", "the purchase could not be stored; it waits with the store");
            return stage::ProcessingResult::PENDING;
        }
    }
    if (coins > 0) {
        // The read-out counts from the balance before the purchase up to the new one.
        if (CoinsPanelAnimations* animation = stage::World::FindObjectOfType<CoinsPanelAnimations>()) {
            animation->StartCoinsAnimation(nullptr, wallet->GetCoinsCount() - coinsBefore, [] {});
        }
        // The name carries the amount and not the product: the megaPack row logs
        // purchase_coins_50000.
        EventsLogger::LogEvent("purchase_coins_" + stage::NumberFormat::ToDecimal(coins), "episode_name",
                               EventsLogger::CurrentEpisodeName());
        PlayersTrail::Append(PlayersTrail::COINS_PURCHASED);
    }
    // Closes the market after a new grant, the bar upgrade included; a repeated purchase returns
    // earlier and leaves it alone.
    if (DialogsController* dialogs = stage::World::FindObjectOfType<DialogsController>()) dialogs->ShowMarketDialog(false, false);
    return stage::ProcessingResult::COMPLETE;
}

void IAPManager::OnPurchaseFailed(const stage::Product& product, stage::PurchaseFailureReason reason) {
    stage::Log::Write("STORE", std::string("OnPurchaseFailed: FAIL. Product: '") + product.storeSpecificId +
                                   "', PurchaseFailureReason: " + stage::FailureReasonName(reason));
    // This text stands for each reason without a case of its own, so a reason added to the enum
    // still shows a message.
    const char* message = "purchase.unavailable";
    switch (reason) {
        case stage::PurchaseFailureReason::USER_CANCELLED: message = "purchase.cancelled"; break;
        case stage::PurchaseFailureReason::PAYMENT_DECLINED: message = "purchase.payment_failed"; break;
        case stage::PurchaseFailureReason::PURCHASING_UNAVAILABLE: message = "purchase.not_ready"; break;
        case stage::PurchaseFailureReason::EXISTING_PURCHASE_PENDING: message = "purchase.pending"; break;
        case stage::PurchaseFailureReason::SIGNATURE_INVALID: message = "purchase.not_verified"; break;
        default: break;
    }
    if (PurchaseSheet* sheet = PurchaseSheet::Find()) sheet->ShowMessage(message);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::IAPManager, "IAPManager")
