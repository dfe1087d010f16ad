#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/economy/ICoinsReadout.h"

namespace stage {
class Object;
class Text;
class UiImage;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The skip offer of a running minigame: its skip button fills for 20 seconds before it can
// be pressed; the offer skips the minigame for 500 coins (the market's coins page when short)
// or for a rewarded advertisement, and stays up when no advertisement could be shown.
class SkipMinigameDialog : public stage::Component, public ICoinsReadout {
public:
    static void Describe(stage::Schema<SkipMinigameDialog>& s);

    static constexpr int SKIP_PRICE = 500;

    void UpdateCoinsPanelInfo() override;
    // Fills the disabled skip button over secondsForLoadSkipButton, then swaps in the active one.
    void StartFillAnimation();
    void HideButtons();
    void SkipMinigameWithAd();
    void SkipMinigameWithCoins();
    // The skip button and the offer's close button: 1 shows the offer, 0 hides it.
    void ShowOffer(int visible);

    bool IsFilling() const;

protected:
    void Start() override;

private:
    stage::Routine Fill();
    // The skip button and the offer go away once the minigame is being skipped.
    void HideSkip();

    // Configuration
    stage::Ref<stage::Object> disabledSkipButton;
    stage::Ref<stage::Object> activeSkipButton;
    stage::Ref<stage::UiImage> skipButtonFill;
    stage::Ref<stage::Text> coinsText;
    float secondsForLoadSkipButton = 20;

    // Run-time state
    stage::RoutineHandle fillRoutine;
};

}  // namespace hog
