/*
 * Stages a timed wake-up followed by a conversation, then records that it was seen and starts the
 * game. StartCutscene either takes a short path, when the flag is already stored, or starts the
 * WakingUp routine, whose conversation callback leads to Finish. Both paths leave the door shown
 * and the guard hidden before OnCutsceneEnd and StartGame.
 */
#include "game/cutscenes/IlkaWakingUpCutscene.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"

namespace hog {

void IlkaWakingUpCutscene::Describe(stage::Schema<IlkaWakingUpCutscene>& s) {
    s.Base<Cutscene>();
    s.Field("_IlkaIsWakingUpAnim", &IlkaWakingUpCutscene::_IlkaIsWakingUpAnim);
    s.Field("_Scarface", &IlkaWakingUpCutscene::_Scarface);
    s.Field("_closedDoor", &IlkaWakingUpCutscene::_closedDoor);
}

void IlkaWakingUpCutscene::StartCutscene() {
    if (GamePreferences::Has(PrefKeys::BASEMENT_WAKINGG_UP_CUTSCENE_IS_PASSED)) {
        // This must match the end state Finish leaves, or a replay would begin with a different
        // room from the first viewing.
        SetShown(_closedDoor.Get(), true);
        SetShown(_Scarface.Get(), false);
        OnCutsceneEnd();
        StartGame();
        return;
    }
    SetShown(_Scarface.Get(), true);
    SetShown(_closedDoor.Get(), false);
    SetShown(_IlkaIsWakingUpAnim.Get(), true);
    HideWordsPanel();
    StartRoutine(WakingUp());
}

stage::Routine IlkaWakingUpCutscene::WakingUp() {
    co_await stage::Wait(WAKING_SECONDS);
    // The panel may have come back meanwhile (a start of play elsewhere): it stays away.
    HideWordsPanel();
    stage::Ref<IlkaWakingUpCutscene> self(this);
    ShowConversation(CONVERSATION, [self] {
        if (IlkaWakingUpCutscene* c = self.Get()) c->Finish();
    });
}

void IlkaWakingUpCutscene::Finish() {
    // Uses the same PrefKeys entry that StartCutscene checks. It is written only here, after the
    // conversation, so leaving the scene earlier stores nothing.
    GamePreferences::Store().SetInt(PrefKeys::Global(PrefKeys::BASEMENT_WAKINGG_UP_CUTSCENE_IS_PASSED.name), 1);
    SetShown(_closedDoor.Get(), true);
    SetShown(_Scarface.Get(), false);
    SetShown(_IlkaIsWakingUpAnim.Get(), false);
    OnCutsceneEnd();
    StartGame();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::IlkaWakingUpCutscene, "IlkaWakingUpCutscene")
