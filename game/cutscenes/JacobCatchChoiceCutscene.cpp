/*
 * Puts a two-way story choice between two conversations. The opening conversation calls
 * OpenChoice, which finds a panel and shows the question; the answer arrives in
 * UserChoosedVersion, which stores it and tells the matching branch. The cutscene ends only from
 * that branch's callback.
 */
#include "game/cutscenes/JacobCatchChoiceCutscene.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/flow/Episode.h"
#include "game/localization/LocalizedText.h"
#include "game/story/DialogSystemController.h"
#include "game/story/GraphicConversation.h"

namespace hog {

void JacobCatchChoiceCutscene::Describe(stage::Schema<JacobCatchChoiceCutscene>& s) {
    s.Base<Cutscene>();
    s.Field("_conversation", &JacobCatchChoiceCutscene::_conversation);
    s.Method("UserChoosedVersion", &JacobCatchChoiceCutscene::UserChoosedVersion);
}

void JacobCatchChoiceCutscene::StartCutscene() {
    stage::Ref<JacobCatchChoiceCutscene> self(this);
    ShowConversation(CONVERSATION, [self] {
        if (JacobCatchChoiceCutscene* c = self.Get()) c->OpenChoice();
    });
}

void JacobCatchChoiceCutscene::OpenChoice() {
    // The panel is searched for in three places, and the first one found wins: the configured
    // field, the episode in the world, then the story controller.
    GraphicConversation* panel = _conversation.Get();
    // Without a panel of its own the choice goes on the episode's conversation panel.
    if (!panel) {
        if (const Episode* episode = stage::World::FindObjectOfType<Episode>()) {
            panel = episode->GetGraphicConversationPanel<GraphicConversation>();
        }
    }
    // Else the panel the conversation before it was shown on.
    if (!panel) {
        if (const DialogSystemController* story = DialogSystemController::Instance.Get()) panel = story->GetGraphicConversation();
    }
    if (!panel) {
        stage::Log::Write("CUTSCENE", "no conversation panel for the choice; the first version is taken");
        // With nowhere to ask, version 1 is chosen directly, so the story continues down the
        // LET_HIM_GO branch instead of waiting for an answer that cannot come.
        UserChoosedVersion(1);
        return;
    }
    stage::Ref<JacobCatchChoiceCutscene> self(this);
    panel->ShowChoiceDialogWithPrefix([self](int version) {
        if (JacobCatchChoiceCutscene* c = self.Get()) c->UserChoosedVersion(version);
    });
    panel->SetChoiceTexts(LocalizedText::Translate("choice_Jacob_catch.question", STRINGS_TABLE),
                          LocalizedText::Translate("choice_Jacob_catch.let_him_go", STRINGS_TABLE),
                          LocalizedText::Translate("choice_Jacob_catch.catch_him", STRINGS_TABLE));
}

void JacobCatchChoiceCutscene::UserChoosedVersion(int version) {
    // Anything other than 2 counts as 1, so 0 or 3 also means LET_HIM_GO. The stored value and the
    // branch told both come from v, so they cannot disagree.
    const int v = version == 2 ? 2 : 1;
    // Stored before the branch is shown, so the choice is already set while that conversation
    // runs.
    DialogSystemController::SetChoice(CHOICE_PREFIX, v);
    stage::Ref<JacobCatchChoiceCutscene> self(this);
    ShowConversation(v == 1 ? LET_HIM_GO : CATCH_HIM, [self] {
        if (JacobCatchChoiceCutscene* c = self.Get()) c->OnCutsceneEnd();
    });
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::JacobCatchChoiceCutscene, "JacobCatchChoiceCutscene")
