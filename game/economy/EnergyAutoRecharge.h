#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Handle.h"

namespace stage {
class Text;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// Gives back one energy point every two minutes while energy is below its maximum, also for the
// time the game was closed or in the background, and writes the countdown ("01:45", or "Full")
// into whichever screen's text is pointed at it. One instance lives across scenes; it starts
// after the wallet, whose energy it adds to.
class EnergyAutoRecharge : public stage::Component {
public:
    static void Describe(stage::Schema<EnergyAutoRecharge>& s);

    static inline stage::Ref<EnergyAutoRecharge> Instance;

    static constexpr float REFILL_TIME = 120;
    static constexpr const char* FULL_TEXT = "Full";
    static constexpr const char* FULL_TEXT_KEY = "energy.full";

    // The catch-up for time away: the points earned since the stored moment, and the countdown
    // moved on by the rest. A clock set back earns nothing and loses nothing.
    void UpdateTimeInfo();
    void SetMaxEnergy();
    // Lets the countdown run on from where it is. A countdown starting after the catch-up stores
    // its moment, so a game killed before the first point counts from here.
    void NeedToRefillEnergy();
    // Stores the moment and the countdown together: the next start counts time away from here.
    // Done on leaving, after the catch-up and at every point the countdown adds, so a game that
    // is killed loses at most the part of one point it was counting.
    void SaveLeaveTime() const;
    void RestartTimer();
    void DisplayTime(float timeToDisplay);
    void SetText(const std::string& text);
    float GetRemainingTime() const { return timeRemaining; }
    bool IsTimerRunning() const { return timerIsRunning; }
    const stage::DateTime& GetCurrentDate() const { return currentDate; }

    // The screen showing an energy panel points the countdown at its text (null: none).
    void SetTimeText(stage::Text* text);
    stage::Text* GetTimeText() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    bool IsInstance() const { return Instance.Get() == this; }

    stage::Ref<stage::Text> TimeText;
    bool timerIsRunning = false;
    float timeRemaining = REFILL_TIME;
    stage::DateTime currentDate;
    bool _caughtUp = false;  // the time away since the stored moment has been counted
};

}  // namespace hog
