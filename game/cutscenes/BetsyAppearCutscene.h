#pragma once
#include "game/cutscenes/Cutscene.h"

namespace hog {

// The innkeeper appears and speaks before the clue is shown.
class BetsyAppearCutscene : public Cutscene {
public:
    static void Describe(stage::Schema<BetsyAppearCutscene>& s);

    static constexpr const char* CONVERSATION = "/Conversations/Part_2/Chapter_3/Cutscene/Chapter_3_Episode_4_0";

protected:
    void StartCutscene() override;

private:
    // Configuration
    stage::Ref<stage::Object> _Betsy;
};

}  // namespace hog
