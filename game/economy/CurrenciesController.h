#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// The player's wallet: coins, energy and its maximum, stars and the two hint stocks. It is the
// only owner of these counts; every change goes through the operations here, is written to the
// store at once and refreshes whichever read-outs are on screen. Spending returns false and
// changes nothing when the stock is short (or the amount is negative). One instance lives
// across scenes and is created before the energy recharge, whose countdown it drives.
class CurrenciesController : public stage::Component {
public:
    static void Describe(stage::Schema<CurrenciesController>& s);

    static inline stage::Ref<CurrenciesController> Instance;

    static constexpr int32_t DEFAULT_MAX_ENERGY = 60;
    static constexpr int32_t INCREASED_MAX_ENERGY = 100;

    int GetCoinsCount() const { return coinsCount; }
    int GetStarsCount() const { return starsCount; }
    int GetEnergyCount() const { return energyCount; }
    int GetMaxEnergyCount() const { return maxEnergyCount; }
    int GetTimeHintCount() const { return timeHintCount; }
    int GetLupeHintCount() const { return lupeHintCount; }
    bool IsPaused() const { return paused; }

    void AddCoins(int count, bool needToUpdatePanels);
    bool UseCoins(int count);
    // Grants from shops, boxes and ads overload (energy may pass the maximum); the recharge
    // and the energy bar product do not.
    void AddEnergy(int count, bool canOverload, bool needToUpdatePanels);
    bool UseEnergy(int count);
    void AddStars(int count);
    // Without needToSave the store keeps the old count until SaveStarsCount, so a spend whose
    // task never completes is undone by a restart.
    bool UseStars(int count, bool needToSave);
    void SaveStarsCount();
    void AddTimeHint(int count, bool needToUpdatePanels);
    void AddLupeHint(int count, bool needToUpdatePanels);
    bool UseTimeHint();
    bool UseLupeHint();
    // The energy bar product: the maximum becomes 100 for good and energy is filled to it.
    void IncreaseBar();
    // Refreshes the hint buttons, the coin read-outs and the packages screen's coin text.
    void UpdatePanelInfo();
    // Remembers when the game was left and how long the next energy point still needs.
    void SaveTime();

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationQuit() override;

private:
    bool IsInstance() const { return Instance.Get() == this; }
    void StoreEnergy() const;
    void RefreshCoinPanels() const;
    void RefreshPackagesCoins() const;
    void RefreshPackagesStars() const;
    void RefreshHintButtons() const;
    void RefreshEnergyPanels(int count) const;

    int32_t coinsCount = 0;
    int32_t energyCount = 0;
    int32_t starsCount = 0;
    int32_t timeHintCount = 0;
    int32_t lupeHintCount = 0;
    int32_t maxEnergyCount = DEFAULT_MAX_ENERGY;
    bool paused = false;
};

}  // namespace hog
