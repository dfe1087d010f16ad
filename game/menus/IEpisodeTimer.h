#pragma once

namespace hog {

// The episode's countdown as the dialog manager holds it while a dialog is open.
class IEpisodeTimer {
public:
    virtual ~IEpisodeTimer() = default;
    virtual bool GetTimerRunningState() const = 0;
    virtual void PauseTimer() = 0;
    virtual void ContinueTimer() = 0;
};

}  // namespace hog
