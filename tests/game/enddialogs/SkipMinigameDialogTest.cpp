/*
 * Runs the minigame skip offer from its filling button to its three answers: coins, advertisement
 * and close. The dialog must first be shown and stepped for twenty seconds, because only then does
 * the active button replace the disabled one and open the offer when tapped. OpenOffer does this
 * for the tests that start from the open offer, and the fakes then tell whether a skip, a market
 * opening or an advertisement request followed.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/UiImage.h"
#include "tests/game/enddialogs/EndDialogsFixture.h"

namespace hog {
namespace {

constexpr const char* SKIP = "DialogsCanvas/SkipMinigameDialog";

class SkipMinigameDialogTest : public testing::EndDialogsFixture {
protected:
    static stage::Object* Part(const std::string& path) { return Find(std::string(SKIP) + "/" + path); }
    // A minigame has started and its skip button has filled; the offer is open.
    void OpenOffer() {
        // The button needs 20 seconds to fill; the extra 0.2, ten frames, covers the start pass
        // and rounding, so the tap finds the active button visible.
        dialogs->ShowSkipMinigameButton(true);
        StepFrames(int(20.2f / FRAME), FRAME);
        Tap(std::string(SKIP) + "/ActiveSkipButton");
        StepFrames(int(1 / FRAME), FRAME);
        ASSERT_TRUE(Part("Body")->IsActiveInHierarchy());
    }
};

TEST_F(SkipMinigameDialogTest, TheSkipButtonBecomesActiveTwentySecondsAfterTheDialogStarts) {
    PlayEpisode(2, 2);
    dialogs->ShowSkipMinigameButton(true);
    const auto* fill = Part("DisabledSkipButton/Fill")->GetComponent<stage::UiImage>();
    StepFrames(1, FRAME);  // the start pass
    // Ten of the twenty seconds give a fill of one half; the tolerance of 0.01 equals 0.2 seconds.
    StepFrames(int(10 / FRAME), FRAME);
    EXPECT_NEAR(fill->GetFillAmount(), 0.5f, 0.01f);
    // Brings the total to about 19.9 seconds, just short of the switch, and the 0.2 seconds
    // stepped further down carry it past 20. The change is thus pinned between the two checks.
    StepFrames(int(9.9f / FRAME), FRAME);
    EXPECT_TRUE(Part("DisabledSkipButton")->IsActiveSelf());
    EXPECT_FALSE(Part("ActiveSkipButton")->IsActiveSelf());
    EXPECT_GT(fill->GetFillAmount(), 0.99f);
    StepFrames(int(0.2f / FRAME), FRAME);
    EXPECT_FALSE(Part("DisabledSkipButton")->IsActiveSelf());
    EXPECT_TRUE(Part("ActiveSkipButton")->IsActiveSelf());
    // The offer is not an open dialog: the timer stays as the minigame holds it.
    EXPECT_EQ(dialogs->GetOpenedDialogsCount(), 0);
}

TEST_F(SkipMinigameDialogTest, SkippingWithCoinsTakesFiveHundredOrOpensTheMarket) {
    struct Case {
        int coins;
        int skips;
        int coinsAfter;
        int marketOpenings;
    };
    // One coin short keeps the wallet at 499 and opens the market; 500 is just enough and leaves
    // zero; 1200 leaves 700.
    const Case cases[] = {{499, 0, 499, 1}, {500, 1, 0, 0}, {1200, 1, 700, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        PlayEpisode(2, 2);
        auto* market = Find("MarketDialog")->AddComponent<testing::FakeMarket>();
        SetCoins(c.coins);
        OpenOffer();
        EXPECT_EQ(TextAt(std::string(SKIP) + "/Body/Wallet"), std::to_string(c.coins));
        Tap(std::string(SKIP) + "/Body/SkipWithCoinsButton");
        EXPECT_EQ(episodeEnd->skips, c.skips);
        EXPECT_EQ(wallet->GetCoinsCount(), c.coinsAfter);
        EXPECT_EQ(market->coinsTabOpenings, c.marketOpenings);
        const bool skipped = c.skips > 0;
        // Offer and skip button disappear together after a paid skip, and both stay when the
        // market was opened instead.
        EXPECT_EQ(Part("Body")->IsActiveSelf(), !skipped);
        EXPECT_EQ(Part("ActiveSkipButton")->IsActiveSelf(), !skipped);
    }
}

TEST_F(SkipMinigameDialogTest, AnAdvertisementSkipHidesTheOfferOnlyWhenOneWasShown) {
    enum class Ads { NONE, NOT_LOADED, LOADED };
    struct Case {
        Ads ads;
        bool hidden;
        int loads;
    };
    // With no advertising component the press changes nothing. An unloaded advertisement is
    // refused and triggers one attempt to load, while a loaded one is shown and needs none.
    const Case cases[] = {{Ads::NONE, false, 0}, {Ads::NOT_LOADED, false, 1}, {Ads::LOADED, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ads));
        PlayEpisode(2, 2);
        // Stays null in the case without advertising, so the counters are checked only where the
        // component exists.
        testing::FakeSkipAd* ads = nullptr;
        if (c.ads != Ads::NONE) {
            ads = Find("Episode")->AddComponent<testing::FakeSkipAd>();
            ads->loaded = c.ads == Ads::LOADED;
        }
        OpenOffer();
        Tap(std::string(SKIP) + "/Body/SkipWithAdButton");
        EXPECT_EQ(Part("Body")->IsActiveSelf(), !c.hidden);
        EXPECT_EQ(Part("ActiveSkipButton")->IsActiveSelf(), !c.hidden);
        if (ads) {
            EXPECT_EQ(ads->requests, 1);
            EXPECT_EQ(ads->loads, c.loads);
        }
        // The reward's skip comes from the advertising layer, never from the press itself.
        EXPECT_EQ(episodeEnd->skips, 0);
    }
}

TEST_F(SkipMinigameDialogTest, TheCloseButtonPutsTheOfferAwayAndKeepsTheSkipButton) {
    PlayEpisode(2, 2);
    OpenOffer();
    Tap(std::string(SKIP) + "/Body/CloseButton");
    EXPECT_FALSE(Part("Body")->IsActiveSelf());
    // Checked through the whole hierarchy, so the test also fails if closing hid the dialog's root
    // along with the offer.
    EXPECT_TRUE(Part("ActiveSkipButton")->IsActiveInHierarchy());
}

}  // namespace
}  // namespace hog
