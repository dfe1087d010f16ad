#pragma once

namespace hog {

// The packages screen's coin and star read-outs, refreshed by the wallet after a change.
class ICurrencyPanel {
public:
    virtual ~ICurrencyPanel() = default;
    virtual void UpdateCoinsPanelInfo() = 0;
    virtual void UpdateStarsPanelInfo() = 0;
};

}  // namespace hog
