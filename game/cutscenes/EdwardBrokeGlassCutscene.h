#pragma once
#include "game/cutscenes/Cutscene.h"

namespace hog {

// The barber stands with his glass, talks, and drops it: the broken glass stays on the floor and
// he goes back to standing; play goes on.
class EdwardBrokeGlassCutscene : public Cutscene {
public:
    static void Describe(stage::Schema<EdwardBrokeGlassCutscene>& s);

    static constexpr const char* CONVERSATION = "/Conversations/Part_2/Chapter_16/Cutscene/Chapter_16_Episode_4_0";
    static constexpr const char* IDLE = "stending_idle_barber_shop_wiski";
    static constexpr const char* BROKEN = "stending_barber_shop_wiski_broken";

protected:
    void StartCutscene() override;

private:
    void GlassBroken();

    // Configuration
    stage::Ref<stage::SkeletonAnimation> _EdwardAnim;
    stage::Ref<stage::Object> _EdwardIdle;
    stage::Ref<stage::Object> _brokenGlass;
};

}  // namespace hog
