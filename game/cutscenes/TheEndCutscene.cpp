/*
 * Runs the closing conversation and, through the callback given to ShowConversation, moves on to
 * ShowTheEnd. That step swaps the interface for the end screen, starts its audio and sends the
 * camera to the top point.
 */
#include "game/cutscenes/TheEndCutscene.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "game/episode/CameraMovement.h"
#include "game/sound/SFXPlayingGameplaySounds.h"

namespace hog {

void TheEndCutscene::Describe(stage::Schema<TheEndCutscene>& s) {
    s.Base<Cutscene>();
    s.Field("_topPoint", &TheEndCutscene::_topPoint);
    s.Field("_theEndAnimObject", &TheEndCutscene::_theEndAnimObject);
    s.Field("_theEndAudio", &TheEndCutscene::_theEndAudio);
}

void TheEndCutscene::StartCutscene() {
    // The callback outlives this call, so it holds a handle rather than this; if the cutscene is
    // gone by then, ShowTheEnd is skipped.
    stage::Ref<TheEndCutscene> self(this);
    ShowConversation(CONVERSATION, [self] {
        if (TheEndCutscene* c = self.Get()) c->ShowTheEnd();
    });
}

void TheEndCutscene::ShowTheEnd() {
    HideTimerAndPauseButton();
    SetShown(_theEndAnimObject.Get(), true);
    PlaySound(_theEndAudio.Get());
    if (SFXPlayingGameplaySounds* sounds = SFXPlayingGameplaySounds::Instance.Get()) sounds->SetVolumeToAmbient(0);
    // The end screen's continue button leaves; the cutscene stays running until then.
    if (CameraMovement* camera = CameraMovement::Instance.Get()) camera->MoveCameraToTheEndArea(_topPoint.Get());
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::TheEndCutscene, "TheEndCutscene")
