#pragma once

namespace hog {

// The market dialog's coins page, which the episode dialogs open when the player is short of
// coins.
class IMarketCoinsTab {
public:
    virtual ~IMarketCoinsTab() = default;
    virtual void OpenDialogInCoinsTab() = 0;
};

}  // namespace hog
