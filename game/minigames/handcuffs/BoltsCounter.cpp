/*
 * Connects wrench and oil to the rules in ClampBolts and plays what the rules answer. WrenchOnBolt
 * asks whether a bolt turns or shakes; a turned bolt reports to BoltOut, which opens its clamp
 * and, after the last one, starts FreeHandcuffs. Oil takes a separate path: OilOn starts the drip,
 * and only OilSoaked changes the rules. The busy flag is held while a bolt moves and released by
 * the bolt's callback. The end of the handcuffs animation and the skip both finish in Complete.
 */
#include "game/minigames/handcuffs/BoltsCounter.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/text/NumberFormat.h"
#include "engine/core/Object.h"
#include "game/minigames/handcuffs/Bolt.h"

namespace hog {

namespace {

// Which bolts each oil frees, oil 1 first.
const std::vector<std::vector<int>> OILED_BOLTS = {{3, 4}, {7, 8}};

}  // namespace

void BoltsCounter::Describe(stage::Schema<BoltsCounter>& s) {
    s.Field("_bolts", &BoltsCounter::_bolts);
    s.Field("_clampAnimators", &BoltsCounter::_clampAnimators);
    s.Field("_oilAnimators", &BoltsCounter::_oilAnimators);
    s.Field("_handcuffsAnimator", &BoltsCounter::_handcuffsAnimator);
    s.Field("_findableHandcuffs", &BoltsCounter::_findableHandcuffs);
    s.Field("_minigame", &BoltsCounter::_minigame);
    s.Field("_wrenchSound", &BoltsCounter::_wrenchSound);
    s.Field("_stuckSound", &BoltsCounter::_stuckSound);
    s.Field("_fallSound", &BoltsCounter::_fallSound);
    s.Field("_oilSound", &BoltsCounter::_oilSound);
    s.Field("_clampSound", &BoltsCounter::_clampSound);
    s.State("_boltsOut", &BoltsCounter::_boltsOut);
    s.Method("SkipMinigame", &BoltsCounter::SkipMinigame);
}

void BoltsCounter::Start() {
    std::vector<int> rusty;
    for (const auto& ref : _bolts) {
        if (const Bolt* bolt = ref.Get(); bolt && bolt->IsRusty()) rusty.push_back(bolt->GetNumber());
    }
    // Replaces the default rules with ones built from the bolts in the scene. The count includes
    // empty references, but only bolts that exist can be listed as rusty.
    _rules = ClampBolts(int(_bolts.size()), rusty, OILED_BOLTS);
    _oiled.assign(OILED_BOLTS.size(), false);
    stage::Ref<BoltsCounter> self(this);
    BeginMinigame([self] {
        if (BoltsCounter* counter = self.Get()) counter->SkipMinigame();
    });
}

// Oils are numbered from 1, so oil 2 reads entry 1. A number outside the range counts as not
// oiled.
bool BoltsCounter::IsOiled(int oil) const { return oil >= 1 && oil <= int(_oiled.size()) && _oiled[size_t(oil - 1)]; }

void BoltsCounter::WrenchOnBolt(Bolt* bolt) {
    if (!bolt || !AcceptsInput() || bolt->IsMoving()) return;
    const int number = bolt->GetNumber();
    // Every attempt takes the bolt out of the wrench's reach while it moves.
    bolt->SetColliderEnabled(false);
    stage::Ref<BoltsCounter> self(this);
    // The callbacks run after the animation, so they hold references and look them up again
    // instead of keeping raw pointers.
    stage::Ref<Bolt> target(bolt);
    switch (_rules.TryBolt(number)) {
        case ClampBolts::Try::TURNS:
            SetBusy(true);
            PlaySound(_wrenchSound);
            // The collider is not switched back on here, since the bolt deactivates itself at the
            // end of its fall.
            bolt->TurnOut([self, number] {
                if (BoltsCounter* counter = self.Get()) counter->BoltOut(number);
            });
            return;
        case ClampBolts::Try::SHAKES:
            SetBusy(true);
            PlaySound(_stuckSound);
            bolt->Shake([self, target] {
                // Back within reach: once its clamp is oiled it turns.
                if (Bolt* b = target.Get()) b->SetColliderEnabled(true);
                // If the minigame was completed during the shake, Complete has set the busy flag
                // for good and it must not be cleared here.
                if (BoltsCounter* counter = self.Get(); counter && !counter->IsCompleted()) counter->SetBusy(false);
            });
            return;
        case ClampBolts::Try::NONE:
            return;
    }
}

void BoltsCounter::BoltOut(int number) {
    // A skip can complete the minigame while the bolt is still turning; its late report is then
    // ignored.
    if (IsCompleted()) return;
    PlaySound(_fallSound);
    ++_boltsOut;
    const int clamp = _rules.Fall(number);
    // A result above zero is used as the number of the clamp to open. Clamp 3 takes the animator
    // at index 2 and plays "clamp_3".
    if (clamp > 0) {
        PlaySound(_clampSound);
        const size_t index = size_t(clamp - 1);
        if (stage::Animator* animator = index < _clampAnimators.size() ? _clampAnimators[index].Get() : nullptr) {
            animator->Play("clamp_" + stage::NumberFormat::ToDecimal(clamp));
        } else if (stage::Object* root = GetObject()) {
            // A missing animation is only logged; the clamp still counts as off in the rules.
            stage::Log::Write("MINIGAME", root->GetName() + ": no animation for clamp " + stage::NumberFormat::ToDecimal(clamp));
        }
    }
    // The busy flag stays set on this path, so there is no input between the last clamp and the
    // end.
    if (_rules.AllClampsOff()) {
        StartRoutine(FreeHandcuffs());
        return;
    }
    SetBusy(false);
}

stage::Routine BoltsCounter::FreeHandcuffs() {
    // Gives the last clamp 0.6 s to swing before the handcuffs move.
    co_await stage::Wait(CLAMP_SECONDS);
    if (stage::Animator* animator = _handcuffsAnimator.Get()) {
        // HandcuffsAnimEnd closes the minigame at the animation's end.
        animator->GetObject()->SetActive(true);
        animator->Play("handcuffs_free");
        co_return;
    }
    Complete();
}

void BoltsCounter::OilOn(int oil) {
    if (!AcceptsInput() || oil < 1 || oil > int(_oiled.size()) || _oiled[size_t(oil - 1)]) return;
    // Marked at the start of the drip so that the same oil cannot be used twice. Until OilSoaked
    // runs, IsOiled is already true although the rules have not yet freed the bolts. The busy flag
    // is not set, so the wrench can be used meanwhile.
    _oiled[size_t(oil - 1)] = true;
    PlaySound(_oilSound);
    const size_t index = size_t(oil - 1);
    if (stage::Animator* animator = index < _oilAnimators.size() ? _oilAnimators[index].Get() : nullptr) {
        // OilAnimationEnd frees the bolts when the drip has run.
        animator->GetObject()->SetActive(true);
        animator->Play("oil");
        return;
    }
    // With no animator to wait for, the oil takes effect at once.
    OilSoaked(oil);
}

void BoltsCounter::OilSoaked(int oil) { _rules.Oil(oil); }

void BoltsCounter::HandcuffsAnimationEnded() { Complete(); }

void BoltsCounter::SkipMinigame() { Complete(); }

void BoltsCounter::Complete() {
    // A skip can come while the handcuffs animation is running, and the animation's end then calls
    // this again; a refusal here keeps the prize from being handed over twice.
    if (!BeginCompletion()) return;
    SetBusy(true);
    stage::Object* prize = _findableHandcuffs.Get();
    if (prize) prize->SetActive(true);
    EndMinigame();
    // Falls back to this component's own object when no _minigame is configured.
    stage::Object* root = _minigame.Get() ? _minigame.Get() : GetObject();
    HandOverPrize(root, prize);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::BoltsCounter, "BoltsCounter")
