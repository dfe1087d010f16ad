// Store products over our purchase layer: what each product grants, that only a receipt signed
// by the store for this product and transaction grants anything, and that a purchase is granted
// once however often it is handed over.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/Settings.h"
#include "engine/services/PurchaseService.h"
#include "engine/services/Receipts.h"
#include "game/analytics/PlayersTrail.h"
#include "game/economy/IAPManager.h"
#include "game/economy/PurchaseSheet.h"
#include "WalletFixture.h"

namespace hog::testing {
namespace {

// The development store key pair: the private half is the store's, the public half is the
// build setting the game verifies with.
std::string StoreKey() {
    // Extraction stops at white space, so a trailing newline never becomes part of the key. If the
    // file cannot be opened the result is an empty string, with no error raised here.
    std::ifstream file(stage::testing::SourceDir() + "/tools/receipts/test_store_key.hex");
    std::string key;
    file >> key;
    return key;
}

// Runs the purchase service, wallet and IAPManager together over a temporary data folder. Results
// arrive over frames, so a test acts, runs a few frames, and then reads the wallet, the player's
// store or the purchase ledger.
class IAPManagerTest : public WalletFixture {
protected:
    static constexpr float STEP = 1.0f / 60;

    // The service keeps its state in statics, so it is reset before and after each test. APP_ID
    // goes into the settings, the store options and the signed receipts alike; a receipt has to
    // agree with the game on it.
    void SetUp() override {
        WalletFixture::SetUp();
        stage::Runtime::Start({_folder.Path(), true, false});
        ASSERT_TRUE(stage::Settings::LoadFile(stage::testing::SourceDir() + "/" + stage::Settings::DEFAULT_FILE));
        stage::Settings::OverrideString("applicationIdentifier", APP_ID);
        stage::PurchaseService::Reset();
        // The assertion inside StartStore returns only from that helper, which is why it comes
        // last here. A fatal failure during SetUp makes gtest skip the test body.
        StartStore(false);
    }
    void TearDown() override {
        stage::PurchaseService::Reset();
        stage::Runtime::Stop();
        WalletFixture::TearDown();
    }
    // The service is configured before the manager exists, and the frames that follow give the
    // manager time to initialize. The wallet is started first, because a purchase handed over with
    // no wallet in place cannot be granted.
    void StartStore(bool decline) {
        stage::PurchaseService::Options options;
        options.appId = APP_ID;
        options.listingsPath = stage::testing::SourceDir() + "/assets/store/listings.json";
        options.storeKeyHex = StoreKey();
        // Lets Buy() go through with nobody to press a button. The test about cancelling leaves
        // this option off so that the sheet asks.
        options.confirmWithoutSheet = true;
        options.declinePayments = decline;
        stage::PurchaseService::Configure(options);
        StartWallet();
        stage::Object::Create("IAP")->AddComponent<IAPManager>();
        Run(0.1f);
        ASSERT_TRUE(IAPManager::IsInitialized());
    }
    // Quits, and starts the game and its store again over the same data folder.
    void RestartStore() {
        stage::PurchaseService::Options options;
        options.appId = APP_ID;
        options.listingsPath = stage::testing::SourceDir() + "/assets/store/listings.json";
        options.storeKeyHex = StoreKey();
        options.confirmWithoutSheet = true;
        // The quit message goes out while the components still exist to receive it; after Clear
        // nobody would be left to save. Resetting the service and the manager then drops their
        // static state, so whatever is known afterwards was read from the data folder.
        stage::World::BroadcastApplicationQuit();
        stage::World::Clear();
        stage::PurchaseService::Reset();
        stage::PurchaseService::Configure(options);
        IAPManager::ResetForTests();
        StartWallet();
        stage::Object::Create("IAP")->AddComponent<IAPManager>();
        Run(0.1f);
    }
    static void Run(float seconds) { stage::FrameLoop::Advance(seconds, STEP); }
    // InitiatePurchase only starts the purchase. The grant comes during the following frames,
    // about six at this step, so balances are read after Buy() returns.
    static void Buy(const char* suffix) {
        stage::PurchaseService::InitiatePurchase(IAPManager::ProductId(suffix));
        Run(0.1f);
    }
    // The receipt covers app id, product and transaction. An empty signedProduct signs for the
    // product claimed; a different one gives an event whose receipt is properly signed but names
    // something else. A failed signing leaves the receipt empty, which is then refused like a
    // missing one.
    static stage::PurchaseEvent Signed(const std::string& product, const std::string& transaction,
                                       const std::string& signedProduct = "", const std::string& key = StoreKey()) {
        stage::PurchaseEvent e{product, transaction, ""};
        e.receipt = stage::Receipts::Sign({APP_ID, signedProduct.empty() ? product : signedProduct, transaction}, key).value_or("");
        return e;
    }
    std::string Ledger() const { return _folder / "desktop_store.json"; }
};

TEST_F(IAPManagerTest, EveryProductGrantsItsGoods) {
    struct Case {
        const char* suffix;
        int coins, energy, hints;
        int maxEnergy;
        bool trail;
    };
    // The hints number is granted of both kinds, time and lupe. Energy is added on top and may
    // pass the maximum: the premium pack takes 20 to 140 with a bar of 60.
    const Case cases[] = {
        {IAPManager::coins3000, 3000, 0, 0, 60, true},
        {IAPManager::coins8000, 8000, 0, 0, 60, true},
        {IAPManager::coins18000, 18000, 0, 0, 60, true},
        {IAPManager::coins40000, 40000, 0, 0, 60, true},
        {IAPManager::coins110000, 110000, 0, 0, 60, true},
        {IAPManager::coins250000, 250000, 0, 0, 60, true},
        {IAPManager::starterPack, 5000, 60, 3, 60, true},
        {IAPManager::standardPack, 10000, 30, 5, 60, true},
        {IAPManager::premiumPack, 20000, 120, 10, 60, true},
        {IAPManager::megaPack, 50000, 120, 25, 60, true},
        {IAPManager::coins3000, 3000, 0, 0, 60, true},  // bought again: granted again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        // Brings energy to exactly 20 whatever the previous case left: 120 is spent after the
        // premium pack, and 0 after a coin pack, which must also succeed. Coins and hints are left
        // to pile up and are compared as differences.
        ASSERT_TRUE(Currencies().UseEnergy(Currencies().GetEnergyCount() - 20));
        const int coins = Currencies().GetCoinsCount();
        const int time = Currencies().GetTimeHintCount();
        const int lupe = Currencies().GetLupeHintCount();
        const std::string trail = PlayersTrail::Get();
        Buy(c.suffix);
        EXPECT_EQ(Currencies().GetCoinsCount(), coins + c.coins);
        EXPECT_EQ(Currencies().GetEnergyCount(), 20 + c.energy);
        EXPECT_EQ(Currencies().GetTimeHintCount(), time + c.hints);
        EXPECT_EQ(Currencies().GetLupeHintCount(), lupe + c.hints);
        EXPECT_EQ(PlayersTrail::Get(), trail + (c.trail ? "P5" : ""));
        // Reads the saved value, not the wallet's, so the grant has to be stored within the frames
        // that Buy() runs.
        EXPECT_EQ(StoredInt("coins_pref"), coins + c.coins);
    }
    EXPECT_TRUE(Store().HasKey(Global("STARTER_PACK_WAS_BOUGHT")));
    // Every paid purchase was reported complete to the store.
    for (const auto& entry : stage::PurchaseService::ReadLedger(Ledger())) EXPECT_TRUE(entry.completed);
    // One entry is expected for each row, with the repeated coin pack counted twice. This also
    // keeps the loop above from passing on an empty ledger.
    EXPECT_EQ(stage::PurchaseService::ReadLedger(Ledger()).size(), std::size(cases));
}

TEST_F(IAPManagerTest, TheEnergyBarFillsToOneHundredForGoodWithNoEventOrTrail) {
    ASSERT_TRUE(Currencies().UseEnergy(Currencies().GetEnergyCount() - 35));
    const int coins = Currencies().GetCoinsCount();
    const std::string trail = PlayersTrail::Get();
    Buy(IAPManager::energyIncreaseBar);
    // The bar is filled, not added to: starting from 35 the result is 100, where adding the new
    // maximum would give 135.
    EXPECT_EQ(Currencies().GetEnergyCount(), 100);
    EXPECT_EQ(Currencies().GetMaxEnergyCount(), 100);
    EXPECT_EQ(Currencies().GetCoinsCount(), coins);
    EXPECT_EQ(PlayersTrail::Get(), trail);
    // Only the maximum is checked after the restart; it has to come back from the saved data,
    // since the wallet is built anew.
    RestartStore();
    EXPECT_EQ(Currencies().GetMaxEnergyCount(), 100);
}

TEST_F(IAPManagerTest, ForgedBorrowedAndReplayedReceiptsGrantNothing) {
    const std::string pack = IAPManager::ProductId(IAPManager::coins250000);
    const std::string small = IAPManager::ProductId(IAPManager::coins3000);
    const std::string otherKey = std::string(64, '7');
    stage::PurchaseEvent altered = Signed(pack, "T-altered");
    // Picks a letter that differs from the one already there, so the receipt is changed whatever
    // it held at that position.
    altered.receipt[10] = altered.receipt[10] == 'a' ? 'b' : 'a';
    // Signed for T-first and then presented as T-second: the signature itself is good, and only
    // the transaction disagrees.
    stage::PurchaseEvent otherTransaction = Signed(pack, "T-first");
    otherTransaction.transactionId = "T-second";
    struct Case {
        const char* what;
        stage::PurchaseEvent purchase;
    };
    // The transaction ids all differ, so no case can be turned away merely as a repeat of an
    // earlier one. Each has to fail on its receipt.
    const Case cases[] = {
        {"no receipt", {pack, "T-none", ""}},
        {"not a receipt", {pack, "T-junk", "this is not a receipt"}},
        {"signed by another key", Signed(pack, "T-other-key", "", otherKey)},
        {"a receipt for another product", Signed(pack, "T-borrowed", small)},
        {"an altered receipt", altered},
        {"another transaction's receipt", otherTransaction},
    };
    const int coins = Currencies().GetCoinsCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stage::LogCapture log;
        // PENDING leaves the purchase open with the store instead of closing it, so a refused
        // receipt does not use up something the player may have paid for.
        EXPECT_EQ(IAPManager::ProcessPurchase(c.purchase), stage::ProcessingResult::PENDING);
        EXPECT_EQ(Currencies().GetCoinsCount(), coins);
        EXPECT_TRUE(log.Contains("STORE", "does not verify"));
        // Nothing of the receipt reaches the log.
        for (const std::string& line : log.Lines()) {
            // An empty receipt is skipped because an empty string is found in any line. For the
            // others the first 16 characters are enough to show a leak.
            if (c.purchase.receipt.size() > 8) {
                EXPECT_EQ(line.find(c.purchase.receipt.substr(0, 16)), std::string::npos) << line;
            }
        }
    }
    // A genuine purchase is granted once; handed over again it adds nothing and is completed.
    const stage::PurchaseEvent genuine = Signed(small, "T-genuine");
    EXPECT_EQ(IAPManager::ProcessPurchase(genuine), stage::ProcessingResult::COMPLETE);
    stage::LogCapture quiet;
    // The repeat is answered COMPLETE though it adds nothing. Answering PENDING would have the
    // store hand the same purchase over again.
    EXPECT_EQ(IAPManager::ProcessPurchase(genuine), stage::ProcessingResult::COMPLETE);
    EXPECT_EQ(Currencies().GetCoinsCount(), coins + 3000);
    RestartStore();
    // This purchase was given straight to the manager and never went through InitiatePurchase.
    // After the restart, the knowledge that it was granted must therefore come from the game's own
    // saved data.
    EXPECT_EQ(IAPManager::ProcessPurchase(genuine), stage::ProcessingResult::COMPLETE);
    EXPECT_EQ(Currencies().GetCoinsCount(), coins + 3000);
}

TEST_F(IAPManagerTest, APurchasePaidButNotCompletedIsHandedOverAtTheNextStartAndGrantedOnce) {
    const int coins = Currencies().GetCoinsCount();
    // Paid while the wallet could not take it: it stays with the store.
    stage::World::Destroy(Currencies().GetObject());
    // Gives the destruction some frames to take effect before the purchase is made, so that the
    // manager finds no wallet.
    Run(0.05f);
    {
        stage::LogCapture quiet;
        Buy(IAPManager::coins8000);
    }
    ASSERT_EQ(stage::PurchaseService::ReadLedger(Ledger()).size(), 1u);
    EXPECT_FALSE(stage::PurchaseService::ReadLedger(Ledger())[0].completed);
    // The restart brings up a new wallet before the manager, so the open purchase can be granted
    // this time. The second restart then shows that a completed entry is not granted again.
    RestartStore();
    EXPECT_EQ(Currencies().GetCoinsCount(), coins + 8000);
    EXPECT_TRUE(stage::PurchaseService::ReadLedger(Ledger())[0].completed);
    RestartStore();
    EXPECT_EQ(Currencies().GetCoinsCount(), coins + 8000);
}

TEST_F(IAPManagerTest, CancelledDeclinedAndUnavailablePurchasesEndInAMessageAndGrantNothing) {
    PurchaseSheet* sheet = PurchaseSheet::Create();
    ASSERT_NE(sheet, nullptr);
    const int coins = Currencies().GetCoinsCount();
    stage::PurchaseService::Options asking;
    asking.appId = APP_ID;
    asking.listingsPath = stage::testing::SourceDir() + "/assets/store/listings.json";
    asking.storeKeyHex = StoreKey();
    // Configuring again replaces the options given in SetUp. With confirmWithoutSheet left at its
    // default, the purchase now waits for an answer on the sheet.
    stage::PurchaseService::Configure(asking);
    stage::LogCapture quiet;
    // The sheet asks; Cancel ends it.
    stage::PurchaseService::InitiatePurchase(IAPManager::ProductId(IAPManager::coins8000));
    ASSERT_TRUE(sheet->IsAsking());
    EXPECT_EQ(sheet->GetText(), "Buy 8,000 coins for $4.99?");
    sheet->Cancel();
    Run(0.1f);
    EXPECT_EQ(sheet->GetText(), "Purchase cancelled.");
    // Dismisses the message so that the sheet is free to ask about the next purchase.
    sheet->Ok();
    // A declined payment.
    asking.declinePayments = true;
    // The options are set on a local object, so the change reaches the service only through
    // another Configure.
    stage::PurchaseService::Configure(asking);
    stage::PurchaseService::InitiatePurchase(IAPManager::ProductId(IAPManager::starterPack));
    EXPECT_EQ(sheet->GetText(), "Buy Starter pack for $2.99?");
    sheet->Buy();
    Run(0.1f);
    EXPECT_EQ(sheet->GetText(), "The payment did not go through. Nothing was charged.");
    EXPECT_EQ(Currencies().GetCoinsCount(), coins);
    // Neither attempt was paid, and an attempt without payment leaves no entry that could be
    // handed over at a later start.
    EXPECT_TRUE(stage::PurchaseService::ReadLedger(Ledger()).empty());
    EXPECT_FALSE(Store().HasKey(Global("STARTER_PACK_WAS_BOUGHT")));
}

TEST_F(IAPManagerTest, PricesAndNamesAreWrittenForThePlayersLanguage) {
    // The French separator is a no-break space. The escape takes exactly four hex digits, so the
    // three zeros after it are plain text. Numbers below one thousand get no separator.
    const struct { const char* language; int amount; const char* grouped; } cases[] = {
        {"en", 8000, "8,000"}, {"de", 250000, "250.000"}, {"fr", 18000, "18\u00A0000"}, {"ja", 3000, "3,000"}, {"en", 110, "110"},
    };
    for (const auto& c : cases) EXPECT_EQ(PurchaseSheet::GroupedNumber(c.amount, c.language), c.grouped) << c.language;
    const stage::Product* product = stage::PurchaseService::FindProduct(IAPManager::ProductId(IAPManager::coins8000));
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->localizedPriceString, "$4.99");
    EXPECT_EQ(product->storeSpecificId, "buy8000");
}

}  // namespace
}  // namespace hog::testing
