/*
 * Turns three stored preferences into yes or no answers and puts the effects check in one place
 * for the sound components.
 */
#include "game/sound/SoundSwitches.h"

#include "engine/audio/AudioSource.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"

namespace hog {

namespace {

// Only a stored 1 means on; 0 or another number reads as off. IsOpen is tested first, so Get is
// not called without an open store.
bool IsOn(const IntPref& pref) { return !GamePreferences::IsOpen() || GamePreferences::Get(pref) == 1; }

}  // namespace

bool SoundSwitches::IsSoundOn() { return IsOn(PrefKeys::SOUND_STATE); }
bool SoundSwitches::IsMusicOn() { return IsOn(PrefKeys::MUSIC_STATE); }
bool SoundSwitches::IsVoiceoverOn() { return IsOn(PrefKeys::VOICEOVER_STATE); }

void SoundSwitches::PlayEffect(const stage::Ref<stage::AudioSource>& source) { PlayEffect(source.Get()); }

void SoundSwitches::PlayEffect(stage::AudioSource* source) {
    if (!source || !IsSoundOn()) return;
    source->Play();
}

void SoundSwitches::Stop(const stage::Ref<stage::AudioSource>& source) {
    if (stage::AudioSource* s = source.Get()) s->Stop();
}

}  // namespace hog
