#pragma once
#include "game/cutscenes/Cutscene.h"

namespace hog {

// A body falls past the window from its start point to its end point while the window breaks
// with a crash; a conversation follows and play goes on.
class BrokenWindowCutscene : public Cutscene {
public:
    static void Describe(stage::Schema<BrokenWindowCutscene>& s);

    static constexpr const char* CONVERSATION = "/Conversations/Part_2/Chapter_5/Cutscene/Chapter_5_Episode_4_0";

protected:
    void Awake() override;
    void StartCutscene() override;

private:
    void PlaceBody();
    stage::Routine Falling();
    stage::Routine Window();

    // Configuration
    stage::Ref<stage::Object> _cutscene;
    stage::Ref<stage::Object> _startPos;
    stage::Ref<stage::Object> _endPos;
    stage::Ref<stage::Object> _body;
    stage::Ref<stage::Object> _brokenWindow;
    stage::Ref<stage::AudioSource> _brokenWindowSound;
};

}  // namespace hog
