// A game killed at any moment while it buys coin packs never ends with a purchase granted twice
// or a paid purchase lost: what the store recorded as paid is granted exactly once by the time
// the game has started again.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/Settings.h"
#include "engine/services/PurchaseService.h"
#include "game/economy/IAPManager.h"
#include "game/economy/WalletBootstrap.h"
#include "game/support/GameFixture.h"

namespace hog::testing {
namespace {

constexpr int COINS_AT_START = 2000;
constexpr int PACK = 3000;

class PurchaseKill : public GameFixture {
protected:
    std::string PrefsPath() const { return _folder / GamePreferences::FILE_NAME; }
    std::string LedgerPath() const { return _folder / "desktop_store.json"; }

    // The game as it starts: the wallet, the store (which hands over what was paid and not
    // completed), then purchase after purchase until it is killed, or, with `buy` false, until
    // the store has handed everything over.
    [[noreturn]] void Child(int reportFd, bool buy) {
        stage::LogCapture quiet;
        GamePreferences::Open(PrefsPath());
        stage::Runtime::Start({_folder.Path(), true, false});
        stage::Settings::LoadFile(stage::testing::SourceDir() + "/" + stage::Settings::DEFAULT_FILE);
        stage::Settings::OverrideString("applicationIdentifier", APP_ID);
        std::ifstream keyFile(stage::testing::SourceDir() + "/tools/receipts/test_store_key.hex");
        stage::PurchaseService::Options options;
        keyFile >> options.storeKeyHex;
        options.appId = APP_ID;
        options.listingsPath = stage::testing::SourceDir() + "/assets/store/listings.json";
        options.ledgerPath = LedgerPath();
        options.confirmWithoutSheet = true;
        stage::PurchaseService::Configure(options);
        const auto report = [reportFd](const std::string& line) {
            if (write(reportFd, line.data(), line.size()) != ssize_t(line.size())) _exit(4);
        };
        WalletBootstrap::CreateWallet();
        stage::Object::Create("IAP")->AddComponent<IAPManager>();
        for (int i = 0; i < 5; ++i) stage::FrameLoop::Step(0.02f);
        if (!IAPManager::IsInitialized()) _exit(5);
        if (!buy) _exit(0);
        for (int i = 0; i < 1000; ++i) {
            report("buy\n");
            stage::PurchaseService::InitiatePurchase(IAPManager::ProductId(IAPManager::coins3000));
            for (int f = 0; f < 3; ++f) stage::FrameLoop::Step(0.02f);
        }
        _exit(6);
    }

    // Runs a child; a buying one is killed a short random moment after its `target`-th purchase.
    void Run(std::mt19937& random, bool buy) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        GamePreferences::Close();
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            Child(fds[1], buy);
        }
        close(fds[1]);
        int status = 0;
        if (buy) {
            const int target = std::uniform_int_distribution<int>(1, 4)(random);
            std::string pending;
            char buffer[256];
            int announced = 0;
            while (announced < target) {
                pollfd p{fds[0], POLLIN, 0};
                if (poll(&p, 1, 10000) <= 0) break;
                const ssize_t n = read(fds[0], buffer, sizeof buffer);
                if (n <= 0) break;
                pending.append(buffer, size_t(n));
                announced = 0;
                for (size_t at = pending.find("buy\n"); at != std::string::npos; at = pending.find("buy\n", at + 1)) ++announced;
            }
            // A purchase is a ledger write and a store commit of a few milliseconds: the kill lands
            // before the payment, between it and the grant, or after.
            const long delayUs = std::uniform_int_distribution<long>(0, 60000)(random);
            timespec delay{0, delayUs * 1000};
            nanosleep(&delay, nullptr);
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own: " << status;
        } else {
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        close(fds[0]);
        GamePreferences::Open(PrefsPath());
    }

    // Paid transactions (the store's ledger) and granted ones (the game's store).
    void Check(bool everythingHandedOver) {
        const auto ledger = stage::PurchaseService::ReadLedger(LedgerPath());
        std::set<std::string> paid;
        int granted = 0;
        for (const auto& entry : ledger) {
            EXPECT_TRUE(paid.insert(entry.purchase.transactionId).second);
            if (IAPManager::WasGranted(entry.purchase.transactionId)) ++granted;
            // Completed only once granted.
            if (entry.completed) {
                EXPECT_TRUE(IAPManager::WasGranted(entry.purchase.transactionId));
            }
        }
        // Coins for exactly the granted purchases: none twice, none without a payment.
        ASSERT_EQ(Store().GetInt(Global("coins_pref"), COINS_AT_START), COINS_AT_START + PACK * granted);
        if (everythingHandedOver) {
            EXPECT_EQ(granted, int(paid.size()));
        } else {
            // Only the purchase the kill caught may still wait for the next start.
            EXPECT_GE(granted + 1, int(paid.size()));
        }
    }
};

TEST_F(PurchaseKill, AKillWhileBuyingNeverGrantsTwiceNorLosesAPaidPurchase) {
    std::mt19937 random(20261225);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Run(random, true);
        Check(false);
    }
    // One more start hands over whatever the last kill left paid and not granted.
    Run(random, false);
    Check(true);
    EXPECT_GE(stage::PurchaseService::ReadLedger(LedgerPath()).size(), 24u);
}

}  // namespace
}  // namespace hog::testing
