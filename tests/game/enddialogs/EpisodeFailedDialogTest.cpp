/*
 * Opens the defeat dialog and presses its buttons to check the cost of more time, the live wallet
 * figure and the way out. Bought time takes 600 coins and adds 30 seconds; too few coins open the
 * market instead. Wallet, market, saved history and episode are read together after one tap, so a
 * charge without its effect, or an effect without its charge, fails the case.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "tests/game/enddialogs/EndDialogsFixture.h"

namespace hog {
namespace {

constexpr const char* FAILURE = "DialogsCanvas/EpisodeFailedDialog";

class EpisodeFailedDialogTest : public testing::EndDialogsFixture {
protected:
    // Needs PlayEpisode first, which sets the dialogs pointer. One second of frames passes before
    // the buttons are used.
    void OpenFailure() {
        dialogs->ShowLevelFailedDialog(true);
        StepFrames(int(1 / FRAME), FRAME);
    }
};

TEST_F(EpisodeFailedDialogTest, BoughtTimeCostsSixHundredCoinsAndIsRefusedWhenShort) {
    struct Case {
        int coins;
        bool episodePresent;
        bool resumed;
        int coinsAfter;
        int marketOpenings;
        const char* trail;
    };
    // 599 and 600 sit on either side of the price, and 2000 leaves 1400. The trail gains its mark
    // only where coins were really spent.
    const Case cases[] = {
        {599, true, false, 599, 1, ""},
        {600, true, true, 0, 0, "X"},
        {2000, true, true, 1400, 0, "X"},
        // Without an episode to resume the coins are kept.
        {600, false, false, 600, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // The saved history outlasts a single episode, so it is emptied for each case; otherwise
        // the mark from the previous purchase would still be there.
        GamePreferences::Set(PrefKeys::PLAYER_HISTORY, std::string());
        PlayEpisode(1, 2);
        auto* market = Find("MarketDialog")->AddComponent<testing::FakeMarket>();
        // From here on the destroyed component must not be touched, which is why the checks below
        // go by episodePresent and leave the pointer alone.
        if (!c.episodePresent) stage::World::Destroy(episodeEnd);
        SetCoins(c.coins);
        OpenFailure();
        EXPECT_EQ(TextAt(std::string(FAILURE) + "/Body/Wallet"), std::to_string(c.coins));

        // Capturing starts just before the tap, so messages logged while loading or opening the
        // dialog cannot satisfy the check.
        stage::LogCapture log;
        Tap(std::string(FAILURE) + "/Body/AddTimeButton");
        EXPECT_EQ(wallet->GetCoinsCount(), c.coinsAfter);
        EXPECT_EQ(market->coinsTabOpenings, c.marketOpenings);
        EXPECT_EQ(Find("MarketDialog")->IsActiveSelf(), c.marketOpenings > 0);
        EXPECT_EQ(GamePreferences::Get(PrefKeys::PLAYER_HISTORY), c.trail);
        if (c.episodePresent) {
            EXPECT_EQ(episodeEnd->resumed, c.resumed);
            EXPECT_FLOAT_EQ(episodeEnd->timeRemaining, c.resumed ? 30.0f : 0.0f);
        } else {
            EXPECT_TRUE(log.Contains("FAILED", "no episode to resume"));
        }
    }
}

TEST_F(EpisodeFailedDialogTest, TheWalletReadOutFollowsGrantedCoins) {
    PlayEpisode(1, 2);
    SetCoins(100);
    OpenFailure();
    EXPECT_EQ(TextAt(std::string(FAILURE) + "/Body/Wallet"), "100");
    // No frame is stepped between the grant and the check, so the text has to change within the
    // AddCoins call itself.
    wallet->AddCoins(550, true);
    EXPECT_EQ(TextAt(std::string(FAILURE) + "/Body/Wallet"), "650");
}

TEST_F(EpisodeFailedDialogTest, GivingUpLeavesForThePackagesScreenWithTheProgressUnchanged) {
    PlayEpisode(4, 2);
    OpenFailure();
    Tap(std::string(FAILURE) + "/Body/LeaveButton");
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return stage::World::SceneName() == "PackagesScene"; }, 200, FRAME));
    // The same reached episode and an empty action list show that giving up is not recorded as a
    // completion.
    EXPECT_EQ(ProgressManager::GetReachedEpisodeNumber(4, part1.get()), 2);
    EXPECT_TRUE(flow->GetLastActions().empty());
}

}  // namespace
}  // namespace hog
