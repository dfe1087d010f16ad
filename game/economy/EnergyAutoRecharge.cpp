#include "game/economy/EnergyAutoRecharge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrenciesController.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/localization/LocalizedText.h"

namespace hog {

namespace {

// The longest time away that is counted, so the whole-second count fits in 32 bits.
constexpr double MAX_ELAPSED_SECONDS = 2147483647.0;

// The moment stored under "LOCAL_TIME"; absent when the key is missing or its text is not a
// stored date-time (a damaged value must not stop the start-up).
std::optional<stage::DateTime> StoredLeaveTime() {
    stage::PreferenceStore& store = GamePreferences::Store();
    const std::string key = PrefKeys::Global(PrefKeys::LOCAL_TIME.name);
    if (!store.HasKey(key)) return std::nullopt;
    const std::string text = store.GetString(key, "");
    std::optional<stage::DateTime> stored = stage::DateTime::TryParseBinary(text);
    if (!stored) stage::Log::Write("ENERGY", "stored leave time '" + text + "' is unreadable; counted as absent");
    return stored;
}

}  // namespace

void EnergyAutoRecharge::Describe(stage::Schema<EnergyAutoRecharge>& s) {
    s.Field("TimeText", &EnergyAutoRecharge::TimeText);
    s.State("timerIsRunning", &EnergyAutoRecharge::timerIsRunning);
    s.State("timeRemaining", &EnergyAutoRecharge::timeRemaining);
    s.Method("UpdateTimeInfo", &EnergyAutoRecharge::UpdateTimeInfo);
    s.Method("SetMaxEnergy", &EnergyAutoRecharge::SetMaxEnergy);
    s.Method("RestartTimer", &EnergyAutoRecharge::RestartTimer);
}

void EnergyAutoRecharge::Awake() {
    if (!stage::ClaimSingleInstance(Instance, this)) return;
    stage::World::MarkSurviving(GetObject());
}

void EnergyAutoRecharge::Start() {
    if (!IsInstance()) return;
    const float stored = GamePreferences::Get(PrefKeys::REMAINING_TIME);
    // A countdown can be saved a hair below zero; anything outside one refill is damage.
    timeRemaining = std::isnan(stored) ? REFILL_TIME : std::clamp(stored, 0.0f, REFILL_TIME);
    UpdateTimeInfo();
}

void EnergyAutoRecharge::UpdateTimeInfo() {
    const stage::DateTime now = stage::DateTime::Now();
    currentDate = now;
    const stage::DateTime old = StoredLeaveTime().value_or(now);
    if (!GamePreferences::Get(PrefKeys::FIRST_OPEN_DATE)) {
        GamePreferences::Set(PrefKeys::FIRST_OPEN_DATE, now.ToBinaryString());
    }

    // A clock set back (or a step back of the local time zone) counts as no time away.
    const double elapsed = std::clamp((now - old).TotalSeconds(), 0.0, MAX_ELAPSED_SECONDS);
    const int32_t whole = static_cast<int32_t>(elapsed) / static_cast<int32_t>(REFILL_TIME);
    const float rest = static_cast<float>(elapsed - double(whole) * REFILL_TIME);
    stage::Log::Write("ENERGY", "left at " + old.ToString() + ", away " + stage::NumberFormat::ToShortest(elapsed) +
                                    " s, points to add " + stage::NumberFormat::ToDecimal(whole));

    int32_t extra = 0;
    if (timeRemaining < rest) {
        timeRemaining += REFILL_TIME;
        extra = 1;
    }
    timeRemaining -= rest;
    // The points and the moment they were counted up to go together: a kill in between would
    // count the same time away again at the next start.
    stage::PreferenceStore::Batch batch(GamePreferences::Store());
    if (CurrenciesController* wallet = CurrenciesController::Instance.Get()) {
        wallet->AddEnergy(whole + extra, false, true);
    } else {
        stage::Log::Write("ENERGY", "no wallet; time away earns nothing");
    }
    SaveLeaveTime();
    _caughtUp = true;
}

void EnergyAutoRecharge::NeedToRefillEnergy() {
    const bool starting = !timerIsRunning;
    timerIsRunning = true;
    if (starting && _caughtUp && IsInstance()) SaveLeaveTime();
}

void EnergyAutoRecharge::SaveLeaveTime() const {
    stage::PreferenceStore::Batch batch(GamePreferences::Store());
    GamePreferences::Set(PrefKeys::LOCAL_TIME, stage::DateTime::Now().ToBinaryString());
    GamePreferences::Set(PrefKeys::REMAINING_TIME, timeRemaining);
}

void EnergyAutoRecharge::SetMaxEnergy() {
    timerIsRunning = false;
    timeRemaining = REFILL_TIME;
    // The word in the player's language; the English one when the table lacks it.
    const std::string full = LocalizedText::Translate(FULL_TEXT_KEY);
    SetText(full == FULL_TEXT_KEY ? std::string(FULL_TEXT) : full);
}

void EnergyAutoRecharge::RestartTimer() {
    timerIsRunning = true;
    timeRemaining = REFILL_TIME;
}

void EnergyAutoRecharge::Update() {
    if (!timerIsRunning) return;
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    float timeToDisplay = timeRemaining;
    if (timeRemaining > 0) {
        timeRemaining -= stage::Time::DeltaTime();
        timeToDisplay = timeRemaining;
    } else if (wallet) {
        stage::PreferenceStore::Batch batch(GamePreferences::Store());
        wallet->AddEnergy(1, false, true);
        if (wallet->GetEnergyCount() == wallet->GetMaxEnergyCount()) {
            timeToDisplay = timeRemaining;
        } else {
            RestartTimer();
            timeToDisplay = REFILL_TIME;
        }
        SaveLeaveTime();
    }
    DisplayTime(timeToDisplay);
    if (wallet && wallet->GetEnergyCount() >= wallet->GetMaxEnergyCount()) SetMaxEnergy();
}

void EnergyAutoRecharge::OnDisable() {
    if (IsInstance()) GamePreferences::Set(PrefKeys::LOCAL_TIME, stage::DateTime::Now().ToBinaryString());
}

void EnergyAutoRecharge::DisplayTime(float timeToDisplay) {
    if (!TimeText.Get()) return;
    // The countdown may pass below zero for one frame.
    const float t = std::clamp(std::isnan(timeToDisplay) ? 0.0f : timeToDisplay, 0.0f, 1e6f);
    const int minutes = static_cast<int>(std::floor(t / 60));
    const int seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
    SetText(stage::NumberFormat::Format("{0:00}:{1:00}", minutes, seconds));
}

void EnergyAutoRecharge::SetTimeText(stage::Text* text) { TimeText = text; }

stage::Text* EnergyAutoRecharge::GetTimeText() const { return TimeText.Get(); }

void EnergyAutoRecharge::SetText(const std::string& text) {
    if (stage::Text* label = TimeText.Get()) label->SetText(text);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::EnergyAutoRecharge, "EnergyAutoRecharge")
