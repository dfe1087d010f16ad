/*
 * Shows one figure, plays a conversation and undoes the staging in the conversation's callback.
 */
#include "game/cutscenes/AnnaAppearCutscene.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"

namespace hog {

void AnnaAppearCutscene::Describe(stage::Schema<AnnaAppearCutscene>& s) {
    s.Base<Cutscene>();
    s.Field("_Anna", &AnnaAppearCutscene::_Anna);
}

void AnnaAppearCutscene::StartCutscene() {
    SetShown(_Anna.Get(), true);
    stage::Ref<AnnaAppearCutscene> self(this);
    ShowConversation(CONVERSATION, [self] {
        AnnaAppearCutscene* c = self.Get();
        if (!c) return;
        SetShown(c->_Anna.Get(), false);
        // Play is restored before OnCutsceneEnd, whose follow-up action may then hide the panel or
        // stop the timer again.
        GivePlayBack();
        c->OnCutsceneEnd();
    });
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::AnnaAppearCutscene, "AnnaAppearCutscene")
