#pragma once
#include "game/cutscenes/Cutscene.h"

namespace hog {

// The trap: in the dark the barber walks in to take the wig, turns to leave and is caught in the
// constable's flashlight. The cutscene completes its episode by itself, with no search.
class EdwardTrapCutscene : public Cutscene {
public:
    static void Describe(stage::Schema<EdwardTrapCutscene>& s);

    static constexpr const char* FIRST_CONVERSATION = "/Conversations/Part_2/Chapter_17/Cutscene/Chapter_17_Episode_0_0";
    static constexpr const char* SECOND_CONVERSATION = "/Conversations/Part_2/Chapter_17/Cutscene/Chapter_17_Episode_0_1";

protected:
    void StartCutscene() override;

private:
    stage::Routine Script();
    void Caught();

    // Configuration
    stage::Ref<stage::SkeletonAnimation> _EdwardFront;
    stage::Ref<stage::SkeletonAnimation> _EdwardBack;
    stage::Ref<stage::Object> _startPoint;
    stage::Ref<stage::Object> _wigPoint;
    stage::Ref<stage::Object> _endPoint;
    stage::Ref<stage::Object> _flashlight;
    stage::Ref<stage::Object> _blackBg;
    stage::Ref<stage::SkeletonAnimation> _Constable;

    // Run-time state
    bool _conversationDone = false;
    bool _wigTaken = false;
};

}  // namespace hog
