// The meta location reward and the seasonal gift, made from their templates over a real wallet
// and store: what they give, that they give it once, and what they show while they do.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/ChristmasRewardBox.h"
#include "game/economy/CoinsPanelAnimations.h"
#include "game/economy/MetaRewardBox.h"
#include "game/economy/RewardBundlesController.h"
#include "game/economy/RewardGrants.h"
#include "WalletFixture.h"

namespace hog::testing {
namespace {

// Each test gets a running wallet over a temporary store and makes its own box from a template.
// The helpers are static: they act on the box passed in or on the frame loop and keep nothing
// between calls.
class RewardBoxesTest : public WalletFixture {
protected:
    static constexpr float STEP = 1.0f / 60;

    // The base SetUp runs first because it holds still the clock that the wallet is then started
    // under.
    void SetUp() override {
        WalletFixture::SetUp();
        StartWallet();
        stage::Resources::Instantiate("Economy/RewardBundlesController");
    }
    static void Run(float seconds) { stage::FrameLoop::Advance(seconds, STEP); }
    static stage::Object* Child(stage::Object* root, const std::string& path) {
        return root ? root->FindChild(path) : nullptr;
    }
    static bool Shown(stage::Object* root, const std::string& path) {
        const stage::Object* o = Child(root, path);
        return o && o->IsActiveInHierarchy();
    }
    // A failed ASSERT here leaves this helper only; the calling test goes on, with the failure
    // recorded. The active check matters because Press is called directly, without going through a
    // tap on the screen.
    static void PressOpen(stage::Object* box) {
        stage::Object* open = Child(box, "OpenGift");
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(open->IsActiveInHierarchy());
        open->GetComponent<stage::Button>()->Press();
    }
};

TEST_F(RewardBoxesTest, AMetaBoxGivesItsLocationsBundleOnceAndAlwaysLetsTheSequenceGoOn) {
    struct Case { int location; bool shows; };
    // Location 2's authored bundle: 400 coins, 1 + 1 hints, 10 energy; 0 and 8 have none.
    const Case cases[] = {{2, true}, {2, false}, {0, false}, {8, false}};
    int completions = 0;
    const int coins = Currencies().GetCoinsCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        stage::LogCapture quiet;
        stage::Object* box = stage::Resources::Instantiate("Economy/MetaRewardBox");
        ASSERT_NE(box, nullptr);
        MetaRewardBox* meta = box->GetComponent<MetaRewardBox>();
        meta->SetLocationIndex(c.location);
        const int before = completions;
        meta->SetOnCompleteAction([&completions] { ++completions; });
        int appeared = 0;
        meta->SetOnAppearedAction([&appeared] { ++appeared; });
        box->SetActive(true);
        // No frame has run since SetActive(true), so a box with nothing to give has to switch
        // itself off, and report completion, within that call.
        EXPECT_EQ(box->IsActiveSelf(), c.shows);
        if (c.shows) {
            EXPECT_EQ(appeared, 0);
            Run(1.0f);
            EXPECT_EQ(appeared, 1);
            PressOpen(box);
            // The second press comes with no frame between, while the button is still active. It
            // must add neither coins nor a second completion.
            PressOpen(box);
            Run(8.0f);
            EXPECT_FALSE(box->IsActiveSelf());
        }
        EXPECT_EQ(completions, before + 1);
        stage::World::Destroy(box);
        stage::FrameLoop::Step(STEP);
    }
    // Four boxes, two of them for location 2, add 400 coins in total, not 800.
    EXPECT_EQ(Currencies().GetCoinsCount(), coins + 400);
    EXPECT_TRUE(RewardGrants::WasGranted(RewardGrants::MetaRewardId(2)));
}

TEST_F(RewardBoxesTest, TheSeasonalGiftGivesThirtyCoinsOnceAndCountsTheReadoutUpToThem) {
    stage::Object* panel = stage::Object::Create("CoinsPanel");
    stage::Text* readout = stage::Object::Create("Count", panel)->AddComponent<stage::Text>();
    // The placeholder is not a number, so std::stoi below would throw if the animation had not yet
    // written a count.
    readout->SetText("?");
    auto* animation = panel->AddComponent<CoinsPanelAnimations>();
    animation->SetTargets(readout, nullptr);
    const int coins = Currencies().GetCoinsCount();

    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        stage::LogCapture quiet;
        stage::Object* box = stage::Resources::Instantiate("Economy/ChristmasRewardBox");
        ASSERT_NE(box, nullptr);
        box->SetActive(true);
        Run(1.0f);
        // The event is marked ended once the box has been shown, before the button is pressed.
        EXPECT_EQ(StoredInt("CHRISTMAS_EVENT_IS_ENDED", 0), 1);
        PressOpen(box);
        // The coins are in the wallet from the opening; the read-out counts up to them.
        stage::FrameLoop::Step(STEP);
        EXPECT_EQ(Currencies().GetCoinsCount(), coins + ChristmasRewardBox::GIFT_COINS);
        Run(3.35f);  // rise, pause, flight into the icon, then part of the count
        // Only the first opening changes the balance, so only then is there a count to catch
        // midway. From 2000 coins and a gift of 30, the read-out must show 2000 to 2029 here and
        // 2030 two seconds later.
        if (opening == 0) {
            const int shown = std::stoi(readout->GetText());
            EXPECT_GE(shown, coins);
            EXPECT_LT(shown, coins + ChristmasRewardBox::GIFT_COINS);
        }
        Run(2.0f);
        EXPECT_EQ(readout->GetText(), std::to_string(coins + ChristmasRewardBox::GIFT_COINS));
        EXPECT_FALSE(box->IsActiveSelf());
        stage::World::Destroy(box);
        stage::FrameLoop::Step(STEP);
    }
    // Restarted over the same store, the gift has still been given once.
    Restart();
    EXPECT_EQ(Currencies().GetCoinsCount(), coins + ChristmasRewardBox::GIFT_COINS);
}

}  // namespace
}  // namespace hog::testing
