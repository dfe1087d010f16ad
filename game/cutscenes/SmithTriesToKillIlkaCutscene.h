#pragma once
#include <string>
#include <vector>

#include "game/cutscenes/Cutscene.h"

namespace hog {

// The thief corners the heroine with a pistol; a shot rings out, he falls, and the inspector
// stands in the doorway with his revolver. The episode ends on the victory.
class SmithTriesToKillIlkaCutscene : public Cutscene {
public:
    static void Describe(stage::Schema<SmithTriesToKillIlkaCutscene>& s);

    static constexpr const char* SMITH_TRIES_TO_KILL = "/Conversations/Part_1/Chapter_21/Cutscene/Chapter_21_Episode_4_1";
    static constexpr const char* HARRIS_SAVES_ILKAS_LIFE = "/Conversations/Part_1/Chapter_21/Cutscene/Chapter_21_Episode_4_2";

protected:
    void StartCutscene() override;

private:
    void Shot();
    void Fallen();

    // Configuration
    stage::Ref<stage::SkeletonAnimation> _Smith;
    stage::Ref<stage::SkeletonAnimation> _SmithFalling;
    stage::Ref<stage::SkeletonAnimation> _Harris;
    stage::Ref<stage::AudioSource> _gunShotSound;
    std::vector<stage::Ref<stage::Object>> _objectsThatNeedToBeGone;
    std::string _SmithTriesToKillDialog = SMITH_TRIES_TO_KILL;
    std::string _HarrisSavesIlkasLifeDialog = HARRIS_SAVES_ILKAS_LIFE;
    std::string _aimingAnimName = "aiming";
    std::string _fallingAnimName = "falling";
    std::string _shootingIdleAnimName = "shooting_idle";
};

}  // namespace hog
