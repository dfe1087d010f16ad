#pragma once
#include "engine/core/Handle.h"
#include "game/cutscenes/Cutscene.h"

namespace hog {

class GraphicConversation;

// The story choice: after the conversation the panel asks whether to let the runaway go or to
// catch him; the answer is stored under its prefix and the branch the player chose is told.
class JacobCatchChoiceCutscene : public Cutscene {
public:
    static void Describe(stage::Schema<JacobCatchChoiceCutscene>& s);

    static constexpr const char* CHOICE_PREFIX = "choice_Jacob_catch";
    static constexpr const char* CONVERSATION = "/Conversations/Part_2/Chapter_21/Chapter_21_Episode_4_0";
    static constexpr const char* LET_HIM_GO = "/Conversations/Part_2/Chapter_21/choice_Jacob_catch/let_him_go/Chapter_21_Episode_4_1";
    static constexpr const char* CATCH_HIM = "/Conversations/Part_2/Chapter_21/choice_Jacob_catch/catch_him/Chapter_21_Episode_4_1";
    // The question and the two buttons, from the cutscenes' string table.
    static constexpr const char* STRINGS_TABLE = "Cutscenes/CutsceneStrings";

    void UserChoosedVersion(int version);

protected:
    void StartCutscene() override;

private:
    void OpenChoice();

    // Configuration
    stage::Ref<GraphicConversation> _conversation;
};

}  // namespace hog
