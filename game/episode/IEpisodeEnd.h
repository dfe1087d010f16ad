#pragma once

namespace hog {

// What the episode's end dialogs ask of the running episode (its controller, timer and hint
// manager). The episode controller implements it; a dialog shown without an episode skips
// these calls with a diagnostic line.
class IEpisodeEnd {
public:
    virtual ~IEpisodeEnd() = default;

    // False for the episodes that run without a countdown (the tutorial's first ones).
    virtual bool HasTimer() const = 0;
    // The countdown's remaining time truncated to whole seconds.
    virtual int GetRemainingTime() const = 0;
    // Whether the completion just recorded granted the player a star.
    virtual bool GetStarGranted() const = 0;
    // The timer's part of the victory count-up: the shine and the shown time running down to
    // zero with its trail. The victory dialog counts the coins itself.
    virtual void ConvertTimeToCoins() = 0;
    // Bought time: close the failure dialog, make the episode playable again, add the seconds
    // to the timer and set it running, with the time-hint sound and the hourglass effect.
    virtual void AddTime(int seconds) = 0;
    // Ends the running minigame as the skip action does.
    virtual void SkipMinigame() = 0;
};

}  // namespace hog
