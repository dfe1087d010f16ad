/*
 * Shows a figure for the length of one conversation; the callback then hides it, gives play back
 * and ends the cutscene.
 */
#include "game/cutscenes/RIchardsonAppearCutscene.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"

namespace hog {

void RIchardsonAppearCutscene::Describe(stage::Schema<RIchardsonAppearCutscene>& s) {
    s.Base<Cutscene>();
    s.Field("_Richardson", &RIchardsonAppearCutscene::_Richardson);
}

void RIchardsonAppearCutscene::StartCutscene() {
    SetShown(_Richardson.Get(), true);
    stage::Ref<RIchardsonAppearCutscene> self(this);
    // The callback captures only the Ref, so the figure and OnCutsceneEnd must be reached through
    // c after the null check.
    ShowConversation(CONVERSATION, [self] {
        RIchardsonAppearCutscene* c = self.Get();
        if (!c) return;
        SetShown(c->_Richardson.Get(), false);
        GivePlayBack();
        c->OnCutsceneEnd();
    });
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::RIchardsonAppearCutscene, "RIchardsonAppearCutscene")
