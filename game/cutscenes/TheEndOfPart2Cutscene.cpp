/*
 * Does its whole work in one pass of StartCutscene, with no conversation before it and no camera
 * move. Gameplay ambience goes to volume 0 so that it does not mix with the end audio. Nothing
 * here ends the cutscene.
 */
#include "game/cutscenes/TheEndOfPart2Cutscene.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "game/sound/SFXPlayingGameplaySounds.h"

namespace hog {

void TheEndOfPart2Cutscene::Describe(stage::Schema<TheEndOfPart2Cutscene>& s) {
    s.Base<Cutscene>();
    s.Field("_theEndCutscene", &TheEndOfPart2Cutscene::_theEndCutscene);
    s.Field("_theEndAudio", &TheEndOfPart2Cutscene::_theEndAudio);
}

void TheEndOfPart2Cutscene::StartCutscene() {
    SetShown(_theEndCutscene.Get(), true);
    HideTimerAndPauseButton();
    PlaySound(_theEndAudio.Get());
    if (SFXPlayingGameplaySounds* sounds = SFXPlayingGameplaySounds::Instance.Get()) sounds->SetVolumeToAmbient(0);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::TheEndOfPart2Cutscene, "TheEndOfPart2Cutscene")
