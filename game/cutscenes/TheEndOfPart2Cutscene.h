#pragma once
#include "game/cutscenes/Cutscene.h"

namespace hog {

// The end of part two: the end screen comes up over the scene with its music, the interface
// goes, and the screen's continue button leads back to the packages screen.
class TheEndOfPart2Cutscene : public Cutscene {
public:
    static void Describe(stage::Schema<TheEndOfPart2Cutscene>& s);

protected:
    void StartCutscene() override;

private:
    // Configuration
    stage::Ref<stage::Object> _theEndCutscene;
    stage::Ref<stage::AudioSource> _theEndAudio;
};

}  // namespace hog
