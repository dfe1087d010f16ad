#pragma once
#include <functional>

#include "engine/services/ConsentPopup.h"
#include "game/flow/IConsentPrompt.h"

namespace hog {

// Hands the game's consent step to the engine's consent pop-up, which keeps the answer in the
// game's preference store.
class ConsentPopupPrompt : public IConsentPrompt {
public:
    explicit ConsentPopupPrompt(stage::ConsentPopup::Options options);

    void HandleConsent(std::function<void()> onConfirmed) override;

private:
    stage::ConsentPopup _popup;
};

}  // namespace hog
