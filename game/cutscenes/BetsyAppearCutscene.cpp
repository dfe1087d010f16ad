#include "game/cutscenes/BetsyAppearCutscene.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"

namespace hog {

void BetsyAppearCutscene::Describe(stage::Schema<BetsyAppearCutscene>& s) {
    s.Base<Cutscene>();
    s.Field("_Betsy", &BetsyAppearCutscene::_Betsy);
}

void BetsyAppearCutscene::StartCutscene() {
    SetShown(_Betsy.Get(), true);
    stage::Ref<BetsyAppearCutscene> self(this);
    // Its end runs what follows the moment (the clue dialog before a clue).
    ShowConversation(CONVERSATION, [self] {
        if (BetsyAppearCutscene* c = self.Get()) c->OnCutsceneEnd();
    });
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::BetsyAppearCutscene, "BetsyAppearCutscene")
