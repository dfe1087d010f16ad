#pragma once
#include "game/cutscenes/Cutscene.h"

namespace hog {

// The constable steps in, speaks, and goes; play goes on.
class RIchardsonAppearCutscene : public Cutscene {
public:
    static void Describe(stage::Schema<RIchardsonAppearCutscene>& s);

    static constexpr const char* CONVERSATION = "/Conversations/Part_2/Chapter_9/Cutscene/Chapter_9_Episode_4_0";

protected:
    void StartCutscene() override;

private:
    // Configuration
    stage::Ref<stage::Object> _Richardson;
};

}  // namespace hog
