#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stage {

enum class ProductType { CONSUMABLE, NON_CONSUMABLE };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::CONSUMABLE;
};

// A product as the store lists it.
struct Product {
    ProductDefinition definition;
    std::string storeSpecificId;
    bool availableToPurchase = false;
    std::string localizedPriceString;
};

// A paid purchase as the store hands it over: complete it once its goods are granted.
struct PurchaseEvent {
    std::string productId;
    std::string transactionId;
    std::string receipt;
};

enum class InitializationFailureReason { PURCHASING_UNAVAILABLE, NO_PRODUCTS_AVAILABLE, APP_NOT_KNOWN };
enum class PurchaseFailureReason {
    PURCHASING_UNAVAILABLE,
    EXISTING_PURCHASE_PENDING,
    PRODUCT_UNAVAILABLE,
    SIGNATURE_INVALID,
    USER_CANCELLED,
    PAYMENT_DECLINED,
    DUPLICATE_TRANSACTION,
    UNKNOWN,
};
enum class ProcessingResult { COMPLETE, PENDING };

const char* FailureReasonName(PurchaseFailureReason reason);
const char* FailureReasonName(InitializationFailureReason reason);

// Where the store's answers go. Every callback comes on the main thread on a later frame.
struct StoreListener {
    std::function<void()> onInitialized;
    std::function<void(InitializationFailureReason reason, const std::string& message)> onInitializeFailed;
    // COMPLETE once the purchase's goods are granted and stored; PENDING keeps it with the store,
    // which hands it over again at the next start until it is completed.
    std::function<ProcessingResult(const PurchaseEvent& purchase)> processPurchase;
    std::function<void(const Product& product, PurchaseFailureReason reason)> onPurchaseFailed;
};

// Our purchase layer: consumable products registered at initialisation, localized prices,
// purchases confirmed by the player on the store's own sheet, paid purchases handed over with a
// receipt signed by the store, and re-delivery of every paid purchase that was not completed, as
// real stores do. The desktop store keeps its ledger of paid purchases in the data folder (its
// stand-in for the store's servers), signs receipts with the store key of its options, and asks
// the presenter the game registers to show the confirmation sheet.
class PurchaseService {
public:
    // The sheet: the product and its price; `answer(true)` buys, `answer(false)` cancels.
    using ConfirmationPresenter = std::function<bool(const Product& product, std::function<void(bool buy)> answer)>;

    struct Options {
        std::string ledgerPath;       // empty: "<data folder>/desktop_store.json"
        std::string listingsPath;     // the prices of the store's listings (JSON)
        std::string storeKeyHex;      // the store's private signing key
        std::string appId;
        // Tests and the kill-safety child: buy without a sheet, or have the payment declined.
        bool confirmWithoutSheet = false;
        bool declinePayments = false;
    };

    // Reads the listings and the store key the build's settings name.
    static Options OptionsFromSettings();
    static void Configure(Options options);
    static bool IsConfigured();
    static void SetConfirmationPresenter(ConfirmationPresenter presenter);

    // Registers the products and starts; the listener hears the answer on a later frame, then
    // every paid purchase not completed before.
    static void Initialize(StoreListener listener, std::vector<ProductDefinition> products);
    static bool IsInitialized();
    // The products once initialised (empty before).
    static const std::vector<Product>& Products();
    static const Product* FindProduct(const std::string& id);
    static void InitiatePurchase(const std::string& productId);
    // Completes a purchase the listener left pending.
    static void ConfirmPendingPurchase(const PurchaseEvent& purchase);
    // The locale the prices are written for ("en", "de", ...).
    static void SetLocale(std::string code);

    // The ledger: every paid transaction and whether it was completed (tests, support).
    struct LedgerEntry {
        PurchaseEvent purchase;
        bool completed = false;
    };
    static std::vector<LedgerEntry> ReadLedger(const std::string& path);

    // Forgets everything but the ledger on disk (tests, a restart).
    static void Reset();
};

}  // namespace stage
