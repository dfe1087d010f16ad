#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace stage {
class Object;
class Text;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// Flies a coin reward into the coin read-out and counts the read-out up. It only changes what
// the read-out shows: the grant itself is made before, by the caller, through the wallet.
class CoinsPanelAnimations : public stage::Component {
public:
    static void Describe(stage::Schema<CoinsPanelAnimations>& s);

    static constexpr float FLIGHT_SECONDS = 1;
    static constexpr float COUNT_SECONDS = 0.8f;
    static constexpr float PULSE_SECONDS = 0.2f;
    static constexpr float PULSE_GROWTH = 0.3f;

    // Counts the read-out from the balance before a grant of `amount` coins up to the wallet's
    // balance now, after flying `reward` (may be null) into the coin icon.
    void StartCoinsAnimation(stage::Object* reward, int amount, std::function<void()> onCompleteAction);
    bool IsAnimating() const { return _animating; }
    // The read-out and the icon, set in code (a panel built without content).
    void SetTargets(stage::Text* coinsCount, stage::Object* coinIcon);

private:
    stage::Routine CoinsAnimation(stage::Ref<stage::Object> reward, int amount, std::function<void()> onComplete);

    stage::Ref<stage::Text> _coinsCount;
    stage::Ref<stage::Object> _coinIcon;
    bool _animating = false;
};

}  // namespace hog
