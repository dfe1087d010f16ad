#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "game/menus/IEpisodeTimer.h"

namespace stage {
class Object;
class SkeletonGraphic;
class Text;
class UiImage;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The episode countdown shown as minutes and seconds: warns at 20 seconds or less, takes time
// off for blind tapping, takes time from hints and purchases, and fails the episode on the
// first frame that starts with no time left.
class Timer : public stage::Component, public IEpisodeTimer {
public:
    static void Describe(stage::Schema<Timer>& s);

    static constexpr int LOW_TIMER_SECONDS = 20;
    static constexpr int WRONG_CLICKS_PENALTY = 10;
    static constexpr float HINT_SECONDS = 20;
    // The victory count-down: its start, the share of the time shown run off per second (the
    // shown time reaches zero in 1.25 s), the trail's flight and its stay at the coin icon.
    static constexpr float COUNT_DOWN_DELAY = 1.2f;
    static constexpr float COUNT_DOWN_RATE = 0.8f;
    static constexpr float TRAIL_FLIGHT_SECONDS = 0.7f;
    static constexpr float TRAIL_STAY_SECONDS = 0.5f;

    void HideTimer();
    void ShowTimer();
    void SetTimerTime(float time);
    void DisplayTime(float seconds);
    // "mm:ss", at least two digits each; below zero shows 00:00.
    static std::string FormatTime(float seconds);
    bool GetTimerRunningState() const override { return timerIsRunning; }
    void PauseTimer() override;
    void ContinueTimer() override;
    int GetRemainingTime() const { return int(timeRemaining); }
    float GetTimeRemaining() const { return timeRemaining; }
    bool IsLowTimeWarningOn() const { return lowTimerAnimPlayed; }
    void PlayLowTimeAnimation();
    void StopLowTimeAnimation();
    void AddSecondsFromHint();
    void AddSeconds(int amount);
    void SubtractSeconds(int amount);
    void SeveralWrongClicksAreDetected(stage::Vec3 position);
    // The timer's part of the victory count-up: the shown time runs down to zero while a trail
    // flies from the timer to the coin icon; the remaining time itself stays as it was.
    void ConvertTimeToCoins();

protected:
    void Awake() override;
    void Update() override;

private:
    // The low-time warning loop of the episode's sounds.
    static void RunningOutSound(bool play);
    stage::Routine WrongClickLabel(stage::Vec3 position);
    stage::Routine CountDownToZero();
    // Where the victory dialog's coin icon shows, in the world the trail flies through.
    std::optional<stage::Vec3> CoinIconInWorld() const;
    // Enables the timer's animator, playing `state` from its start when one is named.
    void SetAnimatorEnabled(bool enabled, const char* state = nullptr) const;

    // Configuration
    stage::Ref<stage::Text> timeText;
    stage::Ref<stage::Object> wrongClickAnim;
    stage::Ref<stage::UiImage> CoinsImage;
    stage::Ref<stage::Object> trail;
    stage::Color startTextColor = stage::Color::White();
    stage::Ref<stage::SkeletonGraphic> watchAnimation;
    stage::Ref<stage::SkeletonGraphic> panelAnimation;
    stage::Ref<stage::Object> TimerObject;

    // Run-time state
    float timeRemaining = 120;
    bool timerIsRunning = false;
    bool lowTimerAnimPlayed = false;
};

}  // namespace hog
