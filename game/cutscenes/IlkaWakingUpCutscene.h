#pragma once
#include "game/cutscenes/Cutscene.h"

namespace hog {

// The heroine comes to in a locked cellar under the eyes of her guard; after a word with him he
// leaves and the door stays shut. Seen once: a replay starts with the door closed and play at once.
class IlkaWakingUpCutscene : public Cutscene {
public:
    static void Describe(stage::Schema<IlkaWakingUpCutscene>& s);

    static constexpr const char* CONVERSATION = "/Conversations/Part_1/Chapter_21/Cutscene/Chapter_21_Episode_0_0";
    static constexpr float WAKING_SECONDS = 9;

protected:
    void StartCutscene() override;

private:
    stage::Routine WakingUp();
    void Finish();

    // Configuration
    stage::Ref<stage::Object> _IlkaIsWakingUpAnim;
    stage::Ref<stage::Object> _Scarface;
    stage::Ref<stage::Object> _closedDoor;
};

}  // namespace hog
