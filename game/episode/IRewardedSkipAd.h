#pragma once

namespace hog {

// The advertising layer's rewarded advertisement that skips a running minigame when the
// player watches it to the end.
class IRewardedSkipAd {
public:
    virtual ~IRewardedSkipAd() = default;
    // True when an advertisement was shown; false (nothing shown) when none was ready.
    virtual bool ShowRewardedToSkipMinigame() = 0;
    // Starts loading a rewarded advertisement unless one is ready.
    virtual void TryToLoadRewardedIfItsNotLoaded() = 0;
};

}  // namespace hog
