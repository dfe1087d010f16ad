#pragma once
#include "game/cutscenes/Cutscene.h"

namespace stage {
class SpriteRenderer;
}

namespace hog {

// The lights go out: after a conversation the room flickers into darkness, the man who did it
// is gone, a circle of light shows the electrical box, and its puzzle brings the lights back.
// A player who has solved the box before goes straight on.
class JacobLightsOffCutscene : public Cutscene {
public:
    static void Describe(stage::Schema<JacobLightsOffCutscene>& s);

    static constexpr const char* FIRST_CONVERSATION = "/Conversations/Part_1/Chapter_22/Cutscene/Chapter_22_Episode_0_0";
    static constexpr const char* SECOND_CONVERSATION = "/Conversations/Part_1/Chapter_22/Cutscene/Chapter_22_Episode_0_1";
    static constexpr float FLICKER_PHASE = 0.2f;
    static constexpr float FLICKER_SPEED = 1.5f;
    static constexpr float START_OPACITY = 0.7f;

    // The electrical box is solved (it stores the flag itself): the lights are back, play goes on.
    void MinigameIsOver();

protected:
    void StartCutscene() override;

private:
    stage::Routine LightsOff();

    // Configuration
    stage::Ref<stage::Object> _lightsOffAnim;
    stage::Ref<stage::Object> _lightCircle;
    stage::Ref<stage::Object> _minigame;
    stage::Ref<stage::Object> _Jacob;
    stage::Ref<stage::SpriteRenderer> _darkImage;

    // Run-time state
    bool _conversationDone = false;
    bool _over = false;
};

}  // namespace hog
