#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/economy/ICoinsReadout.h"

namespace stage {
class Text;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The failure dialog shown when the time is up: it offers 30 more seconds for 600 coins
// (the market's coins page when the player has fewer) or a return to the packages screen,
// which records nothing and gives back no energy.
class EpisodeFailedDialog : public stage::Component, public ICoinsReadout {
public:
    static void Describe(stage::Schema<EpisodeFailedDialog>& s);

    static constexpr int ADD_TIME_PRICE = 600;
    static constexpr int ADD_TIME_SECONDS = 30;

    void UpdateCoinsPanelInfo() override;
    // Leaves the episode for the packages screen.
    void EpisodeFailed();
    // Buys 30 seconds and resumes the episode.
    void AddTime();

protected:
    void OnEnable() override { UpdateCoinsPanelInfo(); }

private:
    // Configuration
    stage::Ref<stage::Text> coinsText;
};

}  // namespace hog
