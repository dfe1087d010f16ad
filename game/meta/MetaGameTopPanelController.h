/*
 * Joins the energy panel and the currency panel in one component, so that code knowing either
 * interface reaches the same bar. The plain updates finish at once, while AnimateEnergyProgress
 * only starts EnergyProgress, which works over several frames.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/economy/ICurrencyPanel.h"
#include "game/economy/IEnergyPanel.h"

namespace stage {
class SkeletonGraphic;
class Text;
class UiImage;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The meta game's top bar: energy with its recharge countdown and a filling bar when energy is
// granted, coins and stars.
class MetaGameTopPanelController : public stage::Component, public IEnergyPanel, public ICurrencyPanel {
public:
    static void Describe(stage::Schema<MetaGameTopPanelController>& s);

    static inline stage::Ref<MetaGameTopPanelController> Instance;
    // Zero would skip the fill loop and leave the bar at its starting value.
    static constexpr float FILL_SECONDS = 0.5f;
    // The wait between the final energy text and hiding the energy panel animation.
    static constexpr float GLOW_SECONDS = 0.5f;

    void UpdateEnergyPanelInfo() override;
    void AnimateEnergyProgress(int amountOfEnergy) override;
    void UpdateCoinsPanelInfo() override;
    void UpdateStarsPanelInfo() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    stage::Routine EnergyProgress(int amount);

    // Configuration
    stage::Ref<stage::Text> energyCountText;
    stage::Ref<stage::UiImage> energyProgress;
    stage::Ref<stage::SkeletonGraphic> energyPanelAnim;
    stage::Ref<stage::SkeletonGraphic> energyIconAnim;
    stage::Ref<stage::Text> timerText;
    stage::Ref<stage::Text> coinsCountText;
    stage::Ref<stage::Text> starsCountText;

    // Set in Awake; while it is false, Start and OnDestroy do nothing.
    bool _isInstance = false;
};

}  // namespace hog
