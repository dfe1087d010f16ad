// A game killed while it opens reward boxes keeps each reward whole or not at all, and never
// gives one twice when the box is shown again after the restart.
#include <gtest/gtest.h>

#include <random>
#include <string>


#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/economy/CurrenciesController.h"
#include "game/economy/RewardBundle.h"
#include "game/economy/RewardBundlesController.h"
#include "game/economy/RewardGrants.h"
#include "game/economy/WalletBootstrap.h"
#include "game/support/GameFixture.h"
#include "game/support/KilledChild.h"

namespace hog::testing {
namespace {

constexpr int GIFTS = 400;
constexpr int COINS_AT_START = 2000;
constexpr int LUPE_AT_START = 4;

// Bundle i gives 10 * (i + 1) coins and one magnifier hint, so the coins tell which were given.
std::vector<std::shared_ptr<RewardBundle>> Bundles() {
    std::vector<std::shared_ptr<RewardBundle>> bundles;
    for (int i = 0; i < 3; ++i) bundles.push_back(RewardBundle::Make(10 * (i + 1), 1, 0, 0));
    return bundles;
}

class RewardGrantKill : public GameFixture {
protected:
    std::string PrefsPath() const { return _folder / GamePreferences::FILE_NAME; }

    // The child: starts as the game does, and from the first gift not yet given shows and opens
    // every chapter gift in turn, as a replay after a kill would show the interrupted one again.
    // "open" goes out before a gift is opened, "given" once its grant returned.
    [[noreturn]] void OpenGiftsUntilKilled(const KilledChild::Report& report) {
        stage::LogCapture quiet;
        GamePreferences::Open(PrefsPath());
        WalletBootstrap::CreateWallet();
        auto* bundles = stage::Object::Create("Bundles")->AddComponent<RewardBundlesController>();
        bundles->SetBundles(Bundles(), {});
        for (int i = 0; i < 2; ++i) stage::FrameLoop::Step(0.02f);
        for (int gift = 0; gift < GIFTS; ++gift) {
            const std::string id = RewardGrants::ChapterGiftId("p1_", gift);
            if (RewardGrants::WasGranted(id)) continue;
            const std::shared_ptr<RewardBundle> bundle = bundles->TakeChapterBundle(id);
            if (!bundle) _exit(5);
            report("open\n");
            if (RewardGrants::GrantOnce(id, bundle->GetRewards()) != RewardGrants::Result::GRANTED) _exit(6);
            report("given\n");
        }
        _exit(7);
    }

    int RunAndKill(std::mt19937& random) {
        GamePreferences::Close();
        // A grant is one store commit of a millisecond or two: the kill lands inside it or near it.
        const std::string reported = KilledChild::RunAndKill(
            random, "open\n", 3, 3000, [this](const KilledChild::Report& report) { OpenGiftsUntilKilled(report); });
        GamePreferences::Open(PrefsPath());
        return KilledChild::Count(reported, "given\n");
    }
};

TEST_F(RewardGrantKill, AKillWhileOpeningGiftsNeverGivesOneTwiceNorLosesAGivenOne) {
    std::mt19937 random(20261225);
    int reported = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int given = RunAndKill(random);
        ASSERT_GE(given, 0);
        reported += given;
        // The gifts marked given, and the goods they account for.
        int marked = 0;
        int expectedCoins = COINS_AT_START;
        for (int gift = 0; gift < GIFTS; ++gift) {
            const std::string id = RewardGrants::ChapterGiftId("p1_", gift);
            if (!RewardGrants::WasGranted(id)) break;
            ++marked;
            const int bundle = Store().GetInt(RewardGrants::PendingKey(id), -1);
            ASSERT_GE(bundle, 0);
            expectedCoins += 10 * (bundle + 1);
        }
        EXPECT_GE(marked, reported);
        EXPECT_LE(marked, reported + 1);
        reported = marked;
        ASSERT_EQ(Store().GetInt(Global("coins_pref"), -1), expectedCoins);
        ASSERT_EQ(Store().GetInt(Global("lupe_hint_pref"), -1), LUPE_AT_START + marked);
    }
}

}  // namespace
}  // namespace hog::testing
