#pragma once
#include <string>

#include "game/cutscenes/Cutscene.h"

namespace hog {

// The heroine is struck down from behind: the thief swings his rolling pin, the camera rushes in
// and shakes with the blow, her eyes close, and the episode ends on the victory.
class SmithHitsIlkaCutscene : public Cutscene {
public:
    static void Describe(stage::Schema<SmithHitsIlkaCutscene>& s);

    static constexpr const char* CONVERSATION = "/Conversations/Part_1/Chapter_20/Cutscene/Chapter_20_Episode_4_1";
    static constexpr float ZOOM_SECONDS = 0.6f;
    static constexpr float ZOOMED_SIZE = 2.5f;
    static constexpr float HOLD_SECONDS = 2.5f;
    static constexpr float SHAKE_SECONDS = 0.2f;
    static constexpr float SHAKE_DEGREES = 0.05f;

protected:
    void StartCutscene() override;

private:
    void Hit();
    stage::Routine Zoom();
    stage::Routine Shake();

    // Configuration
    stage::Ref<stage::Object> _zoomPoint;
    stage::Ref<stage::SkeletonAnimation> _SmithAnim;
    stage::Ref<stage::Object> _rollingPin;
    stage::Ref<stage::SkeletonAnimation> _SmithHitAnim;
    stage::Ref<stage::AudioSource> _hitSound;
    stage::Ref<stage::AudioSource> _dangerSound;
    stage::Ref<stage::Object> _eyesClosingAnim;
    std::string _idleAnimName = "1_smith_idle_bakery";
    std::string _hitByRollingPinAnim = "3_smith_rolling_bakery";
};

}  // namespace hog
