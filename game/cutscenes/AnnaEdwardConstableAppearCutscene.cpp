/*
 * Shows three figures, plays a conversation and, once it is over, ends the cutscene and asks for
 * the victory dialog.
 */
#include "game/cutscenes/AnnaEdwardConstableAppearCutscene.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"

namespace hog {

void AnnaEdwardConstableAppearCutscene::Describe(stage::Schema<AnnaEdwardConstableAppearCutscene>& s) {
    s.Base<Cutscene>();
    s.Field("_Anna", &AnnaEdwardConstableAppearCutscene::_Anna);
    s.Field("_Edward", &AnnaEdwardConstableAppearCutscene::_Edward);
    s.Field("_Richardson", &AnnaEdwardConstableAppearCutscene::_Richardson);
}

void AnnaEdwardConstableAppearCutscene::StartCutscene() {
    SetShown(_Anna.Get(), true);
    SetShown(_Edward.Get(), true);
    SetShown(_Richardson.Get(), true);
    // The callback holds a handle instead of this, because the cutscene may be destroyed while the
    // conversation runs.
    stage::Ref<AnnaEdwardConstableAppearCutscene> self(this);
    ShowConversation(CONVERSATION, [self] {
        AnnaEdwardConstableAppearCutscene* c = self.Get();
        if (!c) return;
        // Ends first, so the cutscene flag is down and the follow-up action has run before the
        // victory dialog.
        c->OnCutsceneEnd();
        ShowVictory();
    });
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::AnnaEdwardConstableAppearCutscene, "AnnaEdwardConstableAppearCutscene")
