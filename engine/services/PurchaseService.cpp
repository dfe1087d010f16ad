/*
 * Plays the part of an app store on the desktop, with products from a listings file and paid
 * purchases in a ledger file. Initialize builds the product list and hands over again what was
 * paid but not completed. InitiatePurchase checks the product, asks the player through the
 * presenter and goes on to Pay, which signs a receipt, records it and then delivers it to the
 * listener. An entry stays open until the listener answers COMPLETE or ConfirmPendingPurchase is
 * called. The listener is called from work posted to the main thread queue, and Reset cancels such
 * work by raising the generation.
 */
#include "engine/services/PurchaseService.h"

#include <cmath>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Settings.h"
#include "engine/services/Receipts.h"

namespace stage {

namespace {

struct StoreState {
    PurchaseService::Options options;
    PurchaseService::ConfirmationPresenter presenter;
    StoreListener listener;
    std::vector<Product> products;
    nlohmann::json listings;
    std::string locale = "en";
    bool initialized = false;
    bool configured = false;
    bool purchaseInProgress = false;
    // Raised by Reset and never set back, so work and answers that carry an older number can be
    // told apart.
    int generation = 0;
};

StoreState& S() {
    static StoreState state;
    return state;
}

void Later(std::function<void()> work) {
    const int generation = S().generation;
    MainThreadQueue::Main().Post([generation, work = std::move(work)] {
        // Work posted in generation 3 does nothing once Reset has made it 4; otherwise it would
        // act on the state of a store set up afterwards.
        if (S().generation == generation) work();
    });
}

std::string LedgerPath() {
    const std::string& path = S().options.ledgerPath;
    return path.empty() ? DataFolder::Path() + "/desktop_store.json" : path;
}

std::vector<PurchaseService::LedgerEntry> ReadEntries(const std::string& path) {
    std::vector<PurchaseService::LedgerEntry> entries;
    const auto bytes = Files::ReadAllBytes(path);
    // No file yet is the normal first start, so it gives an empty ledger without a log line.
    if (!bytes) return entries;
    // Parsing is told not to throw; bad text gives a discarded value, which fails the object check
    // below.
    const nlohmann::json json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!json.is_object() || !json.contains("paid") || !json["paid"].is_array()) {
        Log::Write("STORE", "the store ledger is unreadable; it starts again empty");
        return entries;
    }
    for (const nlohmann::json& e : json["paid"]) {
        if (!e.is_object()) continue;
        PurchaseService::LedgerEntry entry;
        entry.purchase.productId = e.value("productId", "");
        entry.purchase.transactionId = e.value("transactionId", "");
        entry.purchase.receipt = e.value("receipt", "");
        entry.completed = e.value("completed", false);
        // MarkCompleted finds entries by transaction id, so one without an id could never be
        // closed and is left out.
        if (!entry.purchase.transactionId.empty()) entries.push_back(std::move(entry));
    }
    return entries;
}

// Replaces the whole ledger, so callers read all entries first and pass them back with their
// change. Pay relies on the result to decide whether the purchase may go on.
bool WriteEntries(const std::vector<PurchaseService::LedgerEntry>& entries) {
    nlohmann::json paid = nlohmann::json::array();
    for (const auto& e : entries) {
        paid.push_back({{"productId", e.purchase.productId},
                        {"transactionId", e.purchase.transactionId},
                        {"receipt", e.purchase.receipt},
                        {"completed", e.completed}});
    }
    const std::string text = nlohmann::json{{"paid", paid}}.dump(1);
    const bool written = Files::WriteAllBytes(
        LedgerPath(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!written) Log::Write("STORE", "the store ledger cannot be written");
    return written;
}

// An id that is not in the ledger leaves the entries as they are.
void MarkCompleted(const std::string& transactionId) {
    std::vector<PurchaseService::LedgerEntry> entries = ReadEntries(LedgerPath());
    for (auto& e : entries) {
        if (e.purchase.transactionId == transactionId) e.completed = true;
    }
    WriteEntries(entries);
}

// With the appId "com.example.game", "com.example.game.coins" becomes "coins", the key looked up
// in the listings. An id without that prefix is used whole.
std::string Suffix(const std::string& productId) {
    const std::string prefix = S().options.appId + ".";
    return productId.rfind(prefix, 0) == 0 ? productId.substr(prefix.size()) : productId;
}

std::string FormatPrice(double price, const std::string& currency, const std::string& locale) {
    // Rounded, not cut: 4.35 * 100 comes out just under 435 in binary and would otherwise lose a
    // cent.
    const long cents = std::lround(price * 100);
    // The padding zero keeps two digits after the point, as in "0.05"; the comma replacement below
    // counts on that.
    std::string number = std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
    const std::string symbol = currency == "USD" ? "$" : currency == "EUR" ? "€" : currency + " ";
    static const char* COMMA_LOCALES[] = {"ru", "it", "de", "pt", "es", "fr"};
    for (const char* comma : COMMA_LOCALES) {
        // The code must match exactly. 4.99 USD reads "$4.99" for "en" and "4,99 $" for "de"; a
        // longer code such as "de-AT" gets the first form.
        if (locale == comma) {
            number[number.size() - 3] = ',';
            return number + " " + (currency == "USD" ? "$" : symbol);
        }
    }
    return symbol + number;
}

std::string NewTransactionId() {
    static std::mt19937_64 random{std::random_device{}()};
    char text[40];
    // "DT-" and sixteen hex digits make 19 characters, well inside the buffer. Nothing compares
    // the id with the ledger; 64 random bits keep ids apart.
    snprintf(text, sizeof text, "DT-%016llx", static_cast<unsigned long long>(random()));
    return text;
}

void Deliver(const PurchaseEvent& purchase) {
    StoreState& s = S();
    // Without a handler the purchase stays open in the ledger, and a later Initialize offers it
    // again.
    if (!s.listener.processPurchase) return;
    // Any other result leaves the entry open until ConfirmPendingPurchase closes it.
    if (s.listener.processPurchase(purchase) == ProcessingResult::COMPLETE) MarkCompleted(purchase.transactionId);
}

void Fail(const Product& product, PurchaseFailureReason reason) {
    // The product is captured by value, because the caller's copy may be gone when the posted work
    // runs.
    Later([product, reason] {
        S().purchaseInProgress = false;
        if (S().listener.onPurchaseFailed) S().listener.onPurchaseFailed(product, reason);
    });
}

// The player said buy: the payment is taken and recorded in the ledger before anything is
// handed over, so a purchase paid is never forgotten.
void Pay(const Product& product) {
    StoreState& s = S();
    // Declined before a receipt is signed, so the ledger never sees the attempt.
    if (s.options.declinePayments) {
        Fail(product, PurchaseFailureReason::PAYMENT_DECLINED);
        return;
    }
    PurchaseEvent purchase;
    purchase.productId = product.definition.id;
    purchase.transactionId = NewTransactionId();
    const std::optional<std::string> receipt =
        Receipts::Sign({s.options.appId, purchase.productId, purchase.transactionId}, s.options.storeKeyHex);
    if (!receipt) {
        Log::Write("STORE", "the store has no usable signing key; nothing is charged");
        Fail(product, PurchaseFailureReason::PURCHASING_UNAVAILABLE);
        return;
    }
    purchase.receipt = *receipt;
    std::vector<PurchaseService::LedgerEntry> entries = ReadEntries(LedgerPath());
    // Recorded as not completed. If the program ends before the delivery below, the next
    // Initialize finds the open entry and hands it over.
    entries.push_back({purchase, false});
    // A payment that could not be recorded is reported as failed and not delivered, since after a
    // restart nothing would show it was made.
    if (!WriteEntries(entries)) {
        Fail(product, PurchaseFailureReason::UNKNOWN);
        return;
    }
    Later([purchase] {
        // Cleared before the delivery, so the listener can start another purchase from inside
        // processPurchase.
        S().purchaseInProgress = false;
        Deliver(purchase);
    });
}

}  // namespace

const char* FailureReasonName(PurchaseFailureReason reason) {
    // Without a default case a compiler can warn when a new reason has no name here; the return
    // after the switch serves values outside the enumeration.
    switch (reason) {
        case PurchaseFailureReason::PURCHASING_UNAVAILABLE: return "PurchasingUnavailable";
        case PurchaseFailureReason::EXISTING_PURCHASE_PENDING: return "ExistingPurchasePending";
        case PurchaseFailureReason::PRODUCT_UNAVAILABLE: return "ProductUnavailable";
        case PurchaseFailureReason::SIGNATURE_INVALID: return "SignatureInvalid";
        case PurchaseFailureReason::USER_CANCELLED: return "UserCancelled";
        case PurchaseFailureReason::PAYMENT_DECLINED: return "PaymentDeclined";
        case PurchaseFailureReason::DUPLICATE_TRANSACTION: return "DuplicateTransaction";
        case PurchaseFailureReason::UNKNOWN: return "Unknown";
    }
    return "Unknown";
}

const char* FailureReasonName(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PURCHASING_UNAVAILABLE: return "PurchasingUnavailable";
        case InitializationFailureReason::NO_PRODUCTS_AVAILABLE: return "NoProductsAvailable";
        case InitializationFailureReason::APP_NOT_KNOWN: return "AppNotKnown";
    }
    return "Unknown";
}

PurchaseService::Options PurchaseService::OptionsFromSettings() {
    Options options;
    options.appId = Settings::GetString("applicationIdentifier");
    options.listingsPath = Settings::GetString("desktopStoreListings", "assets/store/listings.json");
    const std::string keyFile = Settings::GetString("desktopStoreKeyFile", "tools/receipts/test_store_key.hex");
    if (const auto bytes = Files::ReadAllBytes(keyFile)) {
        // A text file usually ends in a line break, which must not become part of the hex key.
        // Only the end is trimmed.
        std::string key(bytes->begin(), bytes->end());
        while (!key.empty() && (key.back() == '\n' || key.back() == '\r' || key.back() == ' ')) key.pop_back();
        options.storeKeyHex = key;
    } else {
        Log::Write("STORE", "no store key at " + keyFile + "; the desktop store cannot take payments");
    }
    return options;
}

// Call it before Initialize, whose posted work reads the listings path and application id from
// these options. The configured flag is only reported by IsConfigured; the other methods do not
// check it.
void PurchaseService::Configure(Options options) {
    S().options = std::move(options);
    S().configured = true;
}

bool PurchaseService::IsConfigured() { return S().configured; }
void PurchaseService::SetConfirmationPresenter(ConfirmationPresenter presenter) { S().presenter = std::move(presenter); }
// Prices are formatted while Initialize builds the products, so a locale set after that leaves the
// existing price strings as they are.
void PurchaseService::SetLocale(std::string code) { S().locale = std::move(code); }
bool PurchaseService::IsInitialized() { return S().initialized; }
const std::vector<Product>& PurchaseService::Products() { return S().products; }

// The pointer leads into the product list and is good only until Initialize rebuilds the list or
// Reset clears it.
const Product* PurchaseService::FindProduct(const std::string& id) {
    for (const Product& p : S().products) {
        if (p.definition.id == id) return &p;
    }
    return nullptr;
}

void PurchaseService::Initialize(StoreListener listener, std::vector<ProductDefinition> definitions) {
    StoreState& s = S();
    s.listener = std::move(listener);
    Later([definitions = std::move(definitions)] {
        StoreState& state = S();
        const auto bytes = Files::ReadAllBytes(state.options.listingsPath);
        const nlohmann::json listings =
            bytes ? nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false) : nlohmann::json();
        // A missing file, bad text and a wrong shape all end here, before the product list is
        // touched, so products from an earlier initialisation remain.
        if (!listings.is_object() || !listings.contains("products") || !listings["products"].is_object()) {
            if (state.listener.onInitializeFailed) {
                state.listener.onInitializeFailed(InitializationFailureReason::NO_PRODUCTS_AVAILABLE,
                                                  "the store lists no products");
            }
            return;
        }
        const std::string currency = listings.value("currency", "USD");
        state.products.clear();
        for (const ProductDefinition& d : definitions) {
            Product product;
            product.definition = d;
            product.storeSpecificId = Suffix(d.id);
            const auto price = listings["products"].find(product.storeSpecificId);
            // A product without a numeric price is still listed, but InitiatePurchase refuses it
            // as unavailable.
            product.availableToPurchase = price != listings["products"].end() && price->is_number();
            if (product.availableToPurchase) product.localizedPriceString = FormatPrice(price->get<double>(), currency, state.locale);
            state.products.push_back(std::move(product));
        }
        // Set before the callbacks, so the listener can look up products and buy from inside
        // onInitialized, and knows the products before old purchases arrive.
        state.initialized = true;
        if (state.listener.onInitialized) state.listener.onInitialized();
        // Paid before and never completed: handed over again, as a real store does at start.
        for (const LedgerEntry& e : ReadEntries(LedgerPath())) {
            // The entries were read into memory before the loop, so Deliver can rewrite the file
            // while it runs.
            if (!e.completed) Deliver(e.purchase);
        }
    });
}

void PurchaseService::InitiatePurchase(const std::string& productId) {
    StoreState& s = S();
    const Product* found = FindProduct(productId);
    Product product = found ? *found : Product{{productId, ProductType::CONSUMABLE}, productId, false, ""};
    if (!s.initialized) {
        Fail(product, PurchaseFailureReason::PURCHASING_UNAVAILABLE);
        return;
    }
    if (!found || !found->availableToPurchase) {
        Fail(product, PurchaseFailureReason::PRODUCT_UNAVAILABLE);
        return;
    }
    if (s.purchaseInProgress) {
        Fail(product, PurchaseFailureReason::EXISTING_PURCHASE_PENDING);
        return;
    }
    s.purchaseInProgress = true;
    // Straight to payment; no presenter is needed in this mode.
    if (s.options.confirmWithoutSheet) {
        Pay(product);
        return;
    }
    const int generation = s.generation;
    // Shared by all copies of the answer function, so a sheet that reports twice, say by a button
    // and then by closing, counts once.
    auto answered = std::make_shared<bool>(false);
    auto answer = [product, generation, answered](bool buy) {
        // An answer from a sheet that outlived a Reset is ignored as well.
        if (*answered || S().generation != generation) return;
        *answered = true;
        if (buy) {
            Pay(product);
        } else {
            Fail(product, PurchaseFailureReason::USER_CANCELLED);
        }
    };
    // False from the presenter means no sheet came up, so the purchase ends here instead of
    // waiting for an answer.
    if (!s.presenter || !s.presenter(product, answer)) {
        Log::Write("STORE", "no purchase sheet can be shown; nothing is charged");
        Fail(product, PurchaseFailureReason::PURCHASING_UNAVAILABLE);
    }
}

// For a listener that did not answer COMPLETE in processPurchase, for example because it had to
// save first. Until this call each successful Initialize with the same ledger delivers the
// purchase again.
void PurchaseService::ConfirmPendingPurchase(const PurchaseEvent& purchase) { MarkCompleted(purchase.transactionId); }

// Works on the path given, without Configure, and returns completed entries as well as open ones.
std::vector<PurchaseService::LedgerEntry> PurchaseService::ReadLedger(const std::string& path) { return ReadEntries(path); }

// Clears only memory. The ledger file stays, so open purchases come back when a store with the
// same ledger is initialised.
void PurchaseService::Reset() {
    StoreState& s = S();
    s.generation += 1;
    s.options = {};
    s.presenter = nullptr;
    s.listener = {};
    s.products.clear();
    s.locale = "en";
    s.initialized = false;
    s.configured = false;
    s.purchaseInProgress = false;
}

}  // namespace stage
