#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace stage {
class Object;
class SkeletonGraphic;
class Text;
class UiImage;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The victory dialog. Shown, it speaks the player's language and shows the star exactly when
// this completion granted one; at its first start it counts the coins up from +20 to the
// coins the episode granted, pulsing the coin icon, while the timer runs its time down. Its
// button leaves for the packages screen.
class EpisodeCompletedDialog : public stage::Component {
public:
    static void Describe(stage::Schema<EpisodeCompletedDialog>& s);
    // The coin icon the timer's trail flies to while the remaining time turns into coins.
    stage::UiImage* GetCoinsImage() const { return CoinsImage.Get(); }

    static constexpr int START_COINS = 20;
    // The coins every completion grants before the time bonus (one coin per 10 seconds left).
    static constexpr int BASE_REWARD = 25;
    static constexpr int SECONDS_PER_BONUS_COIN = 10;
    // Added to the bonus before it is split into the three pulses of the count-up.
    static constexpr int PULSE_BONUS = 5;
    static constexpr float COUNT_UP_DELAY = 2;
    static constexpr float PULSE_SECONDS = 0.25f;
    static constexpr float PULSE_GROWTH = 0.15f;

    void AddCoins(int count);
    void SetTotalAddedCoins(int count);
    void GetRewardButtonClicked();

    int GetCoins() const { return coins; }

protected:
    void OnEnable() override;
    void Start() override;

private:
    stage::Routine CountUpCoins(int remainingSeconds);
    void ShowCoins();

    // Configuration
    stage::Ref<stage::Text> coinsCount;
    stage::Ref<stage::SkeletonGraphic> _victoryAnimation;
    stage::Ref<stage::Object> _starsReward;
    int coins = START_COINS;
    // The coin icon that pulses as the coins are counted up.
    stage::Ref<stage::UiImage> CoinsImage;

    // Run-time state
    bool _rewardTaken = false;
};

}  // namespace hog
