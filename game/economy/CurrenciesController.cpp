/*
 * Keeps the counts in memory and mirrors them to the preferences. A typical change alters the
 * member through a bounded sum or a checked subtraction, writes the result, then tells the
 * screens, which are looked up by interface at that moment. Start has to run before the first
 * change, because it replaces the members with the stored values. Energy works in both directions
 * with EnergyAutoRecharge: the recharge adds points through AddEnergy, and this class tells it
 * when the bar is full or needs refilling. Pausing and quitting store the moment of leaving, from
 * which the recharge later counts the time away.
 */
#include "game/economy/CurrenciesController.h"

#include <algorithm>
#include <limits>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/text/NumberFormat.h"
#include "game/economy/EnergyAutoRecharge.h"
#include "game/economy/ICoinsReadout.h"
#include "game/economy/ICurrencyPanel.h"
#include "game/economy/IEnergyPanel.h"
#include "game/economy/IHintButtons.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"

namespace hog {

namespace {

// Wallet sums stay inside the stored 32-bit range instead of wrapping.
int32_t Sum(int32_t value, int32_t count) {
    // Both operands are widened before the addition, so the sum itself cannot overflow: 2147483600
    // + 100 gives 2147483700, which is then cut to 2147483647.
    const int64_t sum = int64_t(value) + int64_t(count);
    return int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Start reads energy with the current maximum as its fallback, so energy goes through this key
// directly. StoreEnergy has to write under the same key.
std::string EnergyKey() { return PrefKeys::Global(PrefKeys::ENERGY.name); }

// The stored count brought into the range the game can reach, with a diagnostic when it was not.
int32_t InReach(const char* what, int32_t stored, int32_t least, int32_t most) {
    // Stored coins of -5 with a least of 0 come back as 0. Only the returned value is corrected;
    // nothing is written to the preferences here.
    const int32_t value = std::clamp(stored, least, most);
    if (value != stored) {
        stage::Log::Write("WALLET", std::string("stored ") + what + " " + stage::NumberFormat::ToDecimal(stored) +
                                        " is out of reach; read as " + stage::NumberFormat::ToDecimal(value));
    }
    return value;
}

}  // namespace

void CurrenciesController::Describe(stage::Schema<CurrenciesController>& s) {
    s.State("coinsCount", &CurrenciesController::coinsCount);
    s.State("energyCount", &CurrenciesController::energyCount);
    s.State("starsCount", &CurrenciesController::starsCount);
    s.State("timeHintCount", &CurrenciesController::timeHintCount);
    s.State("lupeHintCount", &CurrenciesController::lupeHintCount);
    s.State("maxEnergyCount", &CurrenciesController::maxEnergyCount);
    s.State("paused", &CurrenciesController::paused);
    s.Method("IncreaseBar", &CurrenciesController::IncreaseBar);
    s.Method("UpdatePanelInfo", &CurrenciesController::UpdatePanelInfo);
    s.Method("SaveStarsCount", &CurrenciesController::SaveStarsCount);
}

// A duplicate returns without being marked to survive. Start and the pause and quit handlers check
// IsInstance, so a duplicate neither loads the counts nor saves the time.
void CurrenciesController::Awake() {
    // Claimed at creation, so the recharge created next finds the wallet, and the wallet finds
    // the recharge when both start.
    if (!stage::ClaimSingleInstance(Instance, this)) return;
    stage::World::MarkSurviving(GetObject());
}

void CurrenciesController::Start() {
    if (!IsInstance()) return;
    // The maximum is settled before energy is read, because it is the fallback for a missing
    // energy count. A stored 0 becomes 60, 80 stays 80, and 250 is cut to 100.
    maxEnergyCount = GamePreferences::Get(PrefKeys::MAX_ENERGY);
    if (maxEnergyCount <= 0) {
        stage::Log::Write("WALLET", "stored maximum energy " + stage::NumberFormat::ToDecimal(maxEnergyCount) +
                                        " is unusable; using " + stage::NumberFormat::ToDecimal(DEFAULT_MAX_ENERGY));
        maxEnergyCount = DEFAULT_MAX_ENERGY;
    }
    // Counts the game cannot reach (a damaged or edited store) are read as the nearest it can;
    // the store keeps what it holds until the player's next change of that count.
    constexpr int32_t MOST = std::numeric_limits<int32_t>::max();
    maxEnergyCount = InReach("maximum energy", maxEnergyCount, 1, INCREASED_MAX_ENERGY);
    coinsCount = InReach("coins", GamePreferences::Get(PrefKeys::COINS), 0, MOST);
    starsCount = InReach("stars", GamePreferences::Get(PrefKeys::STARS), 0, MOST);
    // Energy grants that may overload the bar add up, so only the stored range bounds it above.
    energyCount = InReach("energy", GamePreferences::Store().GetInt(EnergyKey(), maxEnergyCount), 0, MOST);
    timeHintCount = InReach("hourglass hints", GamePreferences::Get(PrefKeys::TIME_HINT), 0, MOST);
    lupeHintCount = InReach("magnifier hints", GamePreferences::Get(PrefKeys::LUPE_HINT), 0, MOST);

    // At start-up the recharge has not yet counted the time away, so NeedToRefillEnergy only sets
    // the timer running and leaves the stored leave time intact for the catch-up. Energy above the
    // maximum also takes the second branch; the recharge's Update then finds the bar full and
    // calls SetMaxEnergy.
    if (EnergyAutoRecharge* recharge = EnergyAutoRecharge::Instance.Get()) {
        if (energyCount == maxEnergyCount) {
            recharge->SetMaxEnergy();
        } else {
            recharge->NeedToRefillEnergy();
        }
    }
}

void CurrenciesController::OnApplicationPause(bool pauseStatus) {
    if (!IsInstance()) return;
    if (pauseStatus) {
        paused = true;
        SaveTime();
        return;
    }
    EnergyAutoRecharge* recharge = EnergyAutoRecharge::Instance.Get();
    // The flag lets the catch-up run only after a pause was seen, so a resume report without one
    // does not count time. It is cleared first, so each pause is counted once.
    if (recharge && paused) {
        paused = false;
        recharge->UpdateTimeInfo();
    }
}

void CurrenciesController::OnApplicationQuit() {
    if (IsInstance()) SaveTime();
}

void CurrenciesController::AddCoins(int count, bool needToUpdatePanels) {
    coinsCount = Sum(coinsCount, count);
    GamePreferences::Set(PrefKeys::COINS, coinsCount);
    if (needToUpdatePanels) RefreshCoinPanels();
}

bool CurrenciesController::UseCoins(int count) {
    // A negative count would pass the stock test and turn the spend into a grant, so it is refused
    // first. After both tests the subtraction cannot go below zero.
    if (count < 0 || coinsCount < count) return false;
    coinsCount -= count;
    GamePreferences::Set(PrefKeys::COINS, coinsCount);
    RefreshPackagesCoins();
    return true;
}

// With a maximum of 60 and energy at 58, adding 5 gives 60 without overload and 63 with it. At 63,
// a recharge point without overload changes nothing, so overloaded energy is never cut back to the
// maximum. needToUpdatePanels decides only whether the recharge is told about a full bar.
void CurrenciesController::AddEnergy(int count, bool canOverload, bool needToUpdatePanels) {
    const int32_t before = energyCount;
    if (energyCount < maxEnergyCount || canOverload) {
        int32_t energy = Sum(energyCount, count);
        if (!canOverload && energy > maxEnergyCount) energy = maxEnergyCount;
        energyCount = energy;
        if (energyCount >= maxEnergyCount && needToUpdatePanels) {
            if (EnergyAutoRecharge* recharge = EnergyAutoRecharge::Instance.Get()) recharge->SetMaxEnergy();
        }
    }
    // Nothing added (a catch-up of no time) leaves the stored value as it is.
    if (energyCount != before) StoreEnergy();
    // The bar animates the requested amount even when nothing could be added.
    RefreshEnergyPanels(count);
}

bool CurrenciesController::UseEnergy(int count) {
    if (count < 0 || energyCount < count) return false;
    // The spent energy and the countdown it starts are stored together.
    stage::PreferenceStore::Batch batch(GamePreferences::Store());
    energyCount -= count;
    StoreEnergy();
    // With a maximum of 60, spending 10 from 75 leaves 65 and no countdown is needed, while
    // spending 10 from 60 leaves 50 and starts one. A countdown already running simply continues.
    if (energyCount < maxEnergyCount) {
        if (EnergyAutoRecharge* recharge = EnergyAutoRecharge::Instance.Get()) recharge->NeedToRefillEnergy();
    }
    return true;
}

void CurrenciesController::AddStars(int count) {
    starsCount = Sum(starsCount, count);
    GamePreferences::Set(PrefKeys::STARS, starsCount);
    RefreshPackagesStars();
}

bool CurrenciesController::UseStars(int count, bool needToSave) {
    if (count < 0 || starsCount < count) return false;
    starsCount -= count;
    // The whole current count is what gets stored, so any later save also makes an unsaved spend
    // permanent: 5 stars less an unsaved 3 leaves 2, and AddStars(1) then stores 3.
    if (needToSave) SaveStarsCount();
    UpdatePanelInfo();
    return true;
}

void CurrenciesController::SaveStarsCount() { GamePreferences::Set(PrefKeys::STARS, starsCount); }

void CurrenciesController::AddTimeHint(int count, bool needToUpdatePanels) {
    timeHintCount = Sum(timeHintCount, count);
    GamePreferences::Set(PrefKeys::TIME_HINT, timeHintCount);
    if (needToUpdatePanels) RefreshHintButtons();
}

void CurrenciesController::AddLupeHint(int count, bool needToUpdatePanels) {
    lupeHintCount = Sum(lupeHintCount, count);
    GamePreferences::Set(PrefKeys::LUPE_HINT, lupeHintCount);
    if (needToUpdatePanels) RefreshHintButtons();
}

// No screen is refreshed by a hint spend; UpdatePanelInfo redraws the hint buttons.
bool CurrenciesController::UseTimeHint() {
    // A stock below zero (a damaged store) is as empty as zero.
    if (timeHintCount <= 0) return false;
    --timeHintCount;
    GamePreferences::Set(PrefKeys::TIME_HINT, timeHintCount);
    return true;
}

bool CurrenciesController::UseLupeHint() {
    if (lupeHintCount <= 0) return false;
    --lupeHintCount;
    GamePreferences::Set(PrefKeys::LUPE_HINT, lupeHintCount);
    return true;
}

void CurrenciesController::IncreaseBar() {
    // The maximum has to rise before AddEnergy, which would otherwise stop at the old one. From 45
    // of 60, the limit becomes 100 and 55 points are added. Energy already at or above 100 keeps
    // its value.
    maxEnergyCount = INCREASED_MAX_ENERGY;
    GamePreferences::Set(PrefKeys::MAX_ENERGY, maxEnergyCount);
    AddEnergy(INCREASED_MAX_ENERGY - energyCount, false, true);
}

void CurrenciesController::UpdatePanelInfo() {
    RefreshHintButtons();
    RefreshCoinPanels();
}

void CurrenciesController::SaveTime() {
    // The recharge stores the remaining countdown together with the moment. Without a recharge
    // there is no countdown to save, so only the moment is written.
    if (EnergyAutoRecharge* recharge = EnergyAutoRecharge::Instance.Get()) {
        recharge->SaveLeaveTime();
    } else {
        GamePreferences::Set(PrefKeys::LOCAL_TIME, stage::DateTime::Now().ToBinaryString());
    }
}

void CurrenciesController::StoreEnergy() const { GamePreferences::Store().SetInt(EnergyKey(), energyCount); }

// The refresh calls carry no count, so the member has to be updated before they are made. Screens
// are searched for on each call and need no registration.
void CurrenciesController::RefreshCoinPanels() const {
    RefreshPackagesCoins();
    for (ICoinsReadout* readout : stage::World::FindObjectsOfType<ICoinsReadout>()) readout->UpdateCoinsPanelInfo();
}

void CurrenciesController::RefreshPackagesCoins() const {
    for (ICurrencyPanel* panel : stage::World::FindObjectsOfType<ICurrencyPanel>()) panel->UpdateCoinsPanelInfo();
}

void CurrenciesController::RefreshPackagesStars() const {
    for (ICurrencyPanel* panel : stage::World::FindObjectsOfType<ICurrencyPanel>()) panel->UpdateStarsPanelInfo();
}

void CurrenciesController::RefreshHintButtons() const {
    for (IHintButtons* buttons : stage::World::FindObjectsOfType<IHintButtons>()) buttons->UpdateHintsInfo();
}

void CurrenciesController::RefreshEnergyPanels(int count) const {
    for (IEnergyPanel* panel : stage::World::FindObjectsOfType<IEnergyPanel>()) {
        // The panel is brought up to the new total first, then given the requested amount to
        // animate, which can be larger than what was really added.
        panel->UpdateEnergyPanelInfo();
        panel->AnimateEnergyProgress(count);
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::CurrenciesController, "CurrenciesController")
