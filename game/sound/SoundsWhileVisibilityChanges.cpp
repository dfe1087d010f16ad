/*
 * Hands its source to the episode's sound component on every OnEnable, so the effects switch is
 * applied there and not here.
 */
#include "game/sound/SoundsWhileVisibilityChanges.h"

#include "engine/assets/Schema.h"
#include "engine/audio/AudioSource.h"
#include "engine/assets/TypeRegistry.h"
#include "game/sound/SFXPlayingGameplaySounds.h"

namespace hog {

void SoundsWhileVisibilityChanges::Describe(stage::Schema<SoundsWhileVisibilityChanges>& s) {
    s.Field("_audio", &SoundsWhileVisibilityChanges::_audio);
}

void SoundsWhileVisibilityChanges::OnEnable() {
    // Does nothing when no episode sound component holds the Instance slot.
    if (SFXPlayingGameplaySounds* sounds = SFXPlayingGameplaySounds::Instance.Get()) sounds->PlaySound(_audio.Get());
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::SoundsWhileVisibilityChanges, "SoundsWhileVisibilityChanges")
