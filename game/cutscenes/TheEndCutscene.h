#pragma once
#include "game/cutscenes/Cutscene.h"

namespace hog {

// The end of part one: a last conversation, then the interface goes, the music of the end
// plays over silence and the camera rises to the end screen above the scene, whose continue
// button leads back to the packages screen.
class TheEndCutscene : public Cutscene {
public:
    static void Describe(stage::Schema<TheEndCutscene>& s);

    static constexpr const char* CONVERSATION = "/Conversations/Part_1/Chapter_23/Cutscene/Chapter_23_Episode_4_0";

protected:
    void StartCutscene() override;

private:
    void ShowTheEnd();

    // Configuration
    stage::Ref<stage::Object> _topPoint;
    stage::Ref<stage::Object> _theEndAnimObject;
    stage::Ref<stage::AudioSource> _theEndAudio;
};

}  // namespace hog
