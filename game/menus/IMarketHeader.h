#pragma once

namespace hog {

// The market's tab header, laid out for the place the market was opened from.
class IMarketHeader {
public:
    virtual ~IMarketHeader() = default;
    virtual void MarketOpenedFromGameplay() = 0;
    virtual void MarketOpenedFromPackages() = 0;
};

}  // namespace hog
