#pragma once
#include <functional>

namespace hog {

// The consent pop-up asked once at start-up; calls back once the player has confirmed.
class IConsentPrompt {
public:
    virtual ~IConsentPrompt() = default;
    virtual void HandleConsent(std::function<void()> onConfirmed) = 0;
};

}  // namespace hog
