/*
 * Tells a shooting in three steps, each started by the callback of the one before: StartCutscene
 * aims during the first conversation, Shot swaps in the falling figure, and Fallen holds the
 * second conversation. The second conversation's callback ends the cutscene and then shows the
 * victory. Visibility carries over between steps, so each one changes only what differs from the
 * last.
 */
#include "game/cutscenes/SmithTriesToKillIlkaCutscene.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace hog {

void SmithTriesToKillIlkaCutscene::Describe(stage::Schema<SmithTriesToKillIlkaCutscene>& s) {
    s.Base<Cutscene>();
    s.Field("_Smith", &SmithTriesToKillIlkaCutscene::_Smith);
    s.Field("_SmithFalling", &SmithTriesToKillIlkaCutscene::_SmithFalling);
    s.Field("_Harris", &SmithTriesToKillIlkaCutscene::_Harris);
    s.Field("_gunShotSound", &SmithTriesToKillIlkaCutscene::_gunShotSound);
    s.Field("_objectsThatNeedToBeGone", &SmithTriesToKillIlkaCutscene::_objectsThatNeedToBeGone);
    s.Field("_aimingAnimName", &SmithTriesToKillIlkaCutscene::_aimingAnimName);
    s.Field("_fallingAnimName", &SmithTriesToKillIlkaCutscene::_fallingAnimName);
    s.Field("_shootingIdleAnimName", &SmithTriesToKillIlkaCutscene::_shootingIdleAnimName);
}

void SmithTriesToKillIlkaCutscene::StartCutscene() {
    // Clears the scene before the figure is shown; an empty list simply hides nothing.
    for (const auto& object : _objectsThatNeedToBeGone) SetShown(object.Get(), false);
    SetShown(_Smith.Get(), true);
    Play(_Smith.Get(), _aimingAnimName, true);
    SetShown(_SmithFalling.Get(), false);
    stage::Ref<SmithTriesToKillIlkaCutscene> self(this);
    ShowConversation(_SmithTriesToKillDialog, [self] {
        if (SmithTriesToKillIlkaCutscene* c = self.Get()) c->Shot();
    });
}

// The swap, the sound and the second man's appearance happen in one call, so they coincide. His
// shooting idle starts only in Fallen, once the falling animation has called back.
void SmithTriesToKillIlkaCutscene::Shot() {
    SetShown(_Smith.Get(), false);
    SetShown(_SmithFalling.Get(), true);
    PlaySound(_gunShotSound.Get());
    SetShown(_Harris.Get(), true);
    stage::Ref<SmithTriesToKillIlkaCutscene> self(this);
    Play(_SmithFalling.Get(), _fallingAnimName, false, [self] {
        if (SmithTriesToKillIlkaCutscene* c = self.Get()) c->Fallen();
    });
}

void SmithTriesToKillIlkaCutscene::Fallen() {
    Play(_Harris.Get(), _shootingIdleAnimName, true);
    stage::Ref<SmithTriesToKillIlkaCutscene> self(this);
    ShowConversation(_HarrisSavesIlkasLifeDialog, [self] {
        SmithTriesToKillIlkaCutscene* c = self.Get();
        if (!c) return;
        // Called through c because OnCutsceneEnd needs the object, while ShowVictory can be called
        // without one.
        c->OnCutsceneEnd();
        ShowVictory();
    });
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::SmithTriesToKillIlkaCutscene, "SmithTriesToKillIlkaCutscene")
