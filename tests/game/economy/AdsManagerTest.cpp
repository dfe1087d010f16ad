// The rewarded advertisements over our advertising layer and its full-screen advertisement:
// what each request grants, only after the reward and the close, and what a failed load does.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/Runtime.h"
#include "engine/services/AdService.h"
#include "engine/ui/Button.h"
#include "game/economy/AdScreen.h"
#include "game/economy/AdsManager.h"
#include "game/episode/IEpisodeEnd.h"
#include "WalletFixture.h"

namespace hog::testing {
namespace {

// Counts the skips an episode is asked for.
class SkipCounter : public stage::Component, public IEpisodeEnd {
public:
    bool HasTimer() const override { return true; }
    int GetRemainingTime() const override { return 0; }
    bool GetStarGranted() const override { return false; }
    void ConvertTimeToCoins() override {}
    void AddTime(int) override {}
    void SkipMinigame() override { ++skips; }
    int skips = 0;
};

class AdsManagerTest : public WalletFixture {
protected:
    static constexpr float STEP = 1.0f / 60;

    void SetUp() override {
        WalletFixture::SetUp();
        // The layer's callbacks come back through the main-thread queue the runtime drains.
        stage::Runtime::Start({_folder.Path(), true, false});
        stage::AdService::Reset();
        StartWallet();
        ads = AdsManager::Create();
        Run(0.1f);
        screen = stage::World::FindObjectOfType<AdScreen>();
    }
    void TearDown() override {
        stage::AdService::Reset();
        stage::Runtime::Stop();
        WalletFixture::TearDown();
    }
    static void Run(float seconds) { stage::FrameLoop::Advance(seconds, STEP); }
    // Watches the advertisement on screen to its end and closes it with its close button.
    void WatchToTheEnd() {
        ASSERT_TRUE(screen->IsShowing());
        Run(stage::AdService::REWARDED_SECONDS + 0.2f);
        ASSERT_TRUE(screen->CanClose());
        stage::Object* close = stage::World::FindByPath("AdScreen/Panel/Close", true);
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(close->IsActiveInHierarchy());
        close->GetComponent<stage::Button>()->Press();
        Run(0.1f);
        EXPECT_FALSE(screen->IsShowing());
    }
    void LeaveEarly() {
        Run(1.0f);
        screen->Close();
        Run(0.1f);
    }

    AdsManager* ads = nullptr;
    AdScreen* screen = nullptr;
};

TEST_F(AdsManagerTest, AnEnergyAdWatchedToTheEndAddsTenEvenOverTheMaximum) {
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(ads->IsRewardedLoaded());
    ASSERT_TRUE(Currencies().UseEnergy(Currencies().GetEnergyCount() - 58));
    ASSERT_TRUE(ads->ShowRewardedToAddEnergy());
    Run(0.1f);
    // Nothing before the close.
    Run(stage::AdService::REWARDED_SECONDS + 0.2f);
    EXPECT_EQ(Currencies().GetEnergyCount(), 58);
    WatchToTheEnd();
    EXPECT_EQ(Currencies().GetEnergyCount(), 68);
    EXPECT_EQ(StoredInt("energy_pref"), 68);
    // A fresh advertisement is ready for the next request.
    EXPECT_TRUE(ads->IsRewardedLoaded());
}

TEST_F(AdsManagerTest, AnAdLeftEarlyGrantsNothingAndLeavesNoPurposeForTheNextOne) {
    SkipCounter* episode = stage::Object::Create("Episode")->AddComponent<SkipCounter>();
    const int energy = Currencies().GetEnergyCount();
    struct Step { bool skip; bool watched; int skips; int energy; };
    const Step steps[] = {
        {true, false, 0, 0},   // a skip advertisement left early: the minigame goes on
        {false, true, 0, 10},  // then an energy one watched: energy, and no skip
        {true, true, 1, 10},   // a skip watched: the skip only
        {false, false, 1, 10},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.skip ? "skip" : "energy") + (s.watched ? " watched" : " left early"));
        ASSERT_TRUE(s.skip ? ads->ShowRewardedToSkipMinigame() : ads->ShowRewardedToAddEnergy());
        Run(0.1f);
        if (s.watched) {
            WatchToTheEnd();
        } else {
            LeaveEarly();
        }
        EXPECT_EQ(episode->skips, s.skips);
        EXPECT_EQ(Currencies().GetEnergyCount(), energy + s.energy);
        Run(0.2f);
    }
}

TEST_F(AdsManagerTest, ASkipAdWithNoEpisodeGrantsNothingAndDoesNotFail) {
    stage::LogCapture log;
    const int energy = Currencies().GetEnergyCount();
    ASSERT_TRUE(ads->ShowRewardedToSkipMinigame());
    Run(0.1f);
    WatchToTheEnd();
    EXPECT_EQ(Currencies().GetEnergyCount(), energy);
    EXPECT_TRUE(log.Contains("ADS", "no episode"));
}

TEST_F(AdsManagerTest, NoFillShowsNothingAndARetryLoadsOnceTheNetworkAnswers) {
    for (stage::AdService::Fill fill : {stage::AdService::Fill::NONE, stage::AdService::Fill::ERROR}) {
        stage::LogCapture log;
        stage::AdService::SetFill(fill);
        // The loaded advertisement is used up; the next load does not fill.
        ASSERT_TRUE(ads->ShowRewardedToAddEnergy());
        Run(0.1f);
        LeaveEarly();
        Run(0.2f);
        EXPECT_FALSE(ads->IsRewardedLoaded());
        EXPECT_FALSE(ads->ShowRewardedToAddEnergy());
        EXPECT_FALSE(ads->ShowRewardedToSkipMinigame());
        EXPECT_FALSE(screen->IsShowing());
        EXPECT_TRUE(log.Contains("ADS", "failed to load"));
        stage::AdService::SetFill(stage::AdService::Fill::ALWAYS);
        ads->TryToLoadRewardedIfItsNotLoaded();
        Run(0.1f);
        EXPECT_TRUE(ads->IsRewardedLoaded());
    }
}

TEST_F(AdsManagerTest, ASecondManagerRemovesItselfAndTheFirstKeepsServing) {
    stage::Object* second = stage::Object::Create("AdsManager2");
    second->AddComponent<AdsManager>();
    Run(0.1f);
    EXPECT_EQ(stage::World::FindObjectsOfType<AdsManager>().size(), 1u);
    EXPECT_TRUE(ads->ShowRewardedToAddEnergy());
}

}  // namespace
}  // namespace hog::testing
