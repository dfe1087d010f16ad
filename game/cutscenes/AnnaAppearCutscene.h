#pragma once
#include "game/cutscenes/Cutscene.h"

namespace hog {

// Ada steps into the scene, speaks, and leaves; play goes on.
class AnnaAppearCutscene : public Cutscene {
public:
    static void Describe(stage::Schema<AnnaAppearCutscene>& s);

    static constexpr const char* CONVERSATION = "/Conversations/Part_2/Chapter_9/Cutscene/Chapter_9_Episode_0_0";

protected:
    void StartCutscene() override;

private:
    // Configuration
    stage::Ref<stage::Object> _Anna;
};

}  // namespace hog
