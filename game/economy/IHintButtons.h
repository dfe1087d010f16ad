#pragma once

namespace hog {

// The episode's two hint buttons with their stock counters, refreshed when the stocks change.
class IHintButtons {
public:
    virtual ~IHintButtons() = default;
    virtual void UpdateHintsInfo() = 0;
};

}  // namespace hog
