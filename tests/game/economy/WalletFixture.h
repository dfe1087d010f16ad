#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrenciesController.h"
#include "game/economy/EnergyAutoRecharge.h"
#include "game/economy/ICoinsReadout.h"
#include "game/economy/ICurrencyPanel.h"
#include "game/economy/IEnergyPanel.h"
#include "game/economy/IHintButtons.h"
#include "game/economy/WalletBootstrap.h"
#include "game/support/GameFixture.h"

namespace hog::testing {

// Notes every refresh the wallet asks of the screens, as "Kind.Method[ amount]".
class RecordingWalletPanels : public stage::Component,
                              public IEnergyPanel,
                              public ICurrencyPanel,
                              public ICoinsReadout,
                              public IHintButtons {
public:
    void UpdateEnergyPanelInfo() override { calls.push_back("Energy.Update"); }
    void AnimateEnergyProgress(int amount) override { calls.push_back("Energy.Animate " + std::to_string(amount)); }
    void UpdateCoinsPanelInfo() override { calls.push_back("Coins.Update"); }
    void UpdateStarsPanelInfo() override { calls.push_back("Stars.Update"); }
    void UpdateHintsInfo() override { calls.push_back("Hints.Update"); }
    std::vector<std::string> calls;
};

// A wallet made the way the start-up makes it, over a temporary store, with the clock held
// still at a fixed moment and moved by hand.
class WalletFixture : public GameFixture {
protected:
    static constexpr float FRAME = 0.01f;

    void SetUp() override {
        GameFixture::SetUp();
        _nowTicks = stage::DateTime::FromComponents(2024, 3, 10, 12, 0, 0, stage::DateTimeKind::UTC)->Ticks();
        stage::DateTime::SetUtcClock([this] { return _nowTicks; });
    }
    void TearDown() override {
        GameFixture::TearDown();
        stage::DateTime::SetUtcClock({});
    }

    void MoveClock(double seconds) { _nowTicks += stage::TimeSpan::FromSeconds(seconds).Ticks(); }
    static std::string NowStored() { return stage::DateTime::Now().ToBinaryString(); }

    // Starts the wallet and lets its first frame run.
    void StartWallet() {
        wallet = WalletBootstrap::CreateWallet();
        countdown = stage::Object::Create("Countdown")->AddComponent<stage::Text>();
        wallet.recharge->SetTimeText(countdown);
        StepFrames(1, FRAME);
    }
    // Quits the game (as the platform reports it) and starts it again over the same store.
    void Restart(double secondsAway = 0) {
        stage::World::BroadcastApplicationQuit();
        stage::World::Clear();
        MoveClock(secondsAway);
        StartWallet();
    }

    CurrenciesController& Currencies() { return *wallet.currencies; }
    EnergyAutoRecharge& Recharge() { return *wallet.recharge; }

    void StoreEnergy(int32_t energy) { Store().SetInt(Global("energy_pref"), energy); }
    int32_t StoredInt(const std::string& name, int32_t absent = -12345) { return Store().GetInt(Global(name), absent); }

    std::int64_t _nowTicks = 0;
    WalletBootstrap::Wallet wallet;
    stage::Text* countdown = nullptr;
};

}  // namespace hog::testing
