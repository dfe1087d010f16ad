/*
 * Serves three groups of sound, each under its own switch: effects go through
 * SoundSwitches::PlayEffect, one source carries the music, and one voice source is given a new
 * clip for each spoken line. Awake claims the Instance slot before Start checks it and begins the
 * music. The switches are read when a sound is started, so turning one off does not silence what
 * already plays; MusicIsOff and StopAudioClip do that.
 */
#include "game/sound/SFXMetaGameSounds.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "game/sound/SoundSwitches.h"

namespace hog {

void SFXMetaGameSounds::Describe(stage::Schema<SFXMetaGameSounds>& s) {
    s.Field("voiceover", &SFXMetaGameSounds::voiceover);
    s.Field("_newTaskSound", &SFXMetaGameSounds::_newTaskSound);
    s.Field("_openMap", &SFXMetaGameSounds::_openMap);
    s.Field("_cleaning", &SFXMetaGameSounds::_cleaning);
    s.Field("_hammer", &SFXMetaGameSounds::_hammer);
    s.Field("_scissors", &SFXMetaGameSounds::_scissors);
    s.Field("_starsFlying", &SFXMetaGameSounds::_starsFlying);
    s.Field("_starsSpent", &SFXMetaGameSounds::_starsSpent);
    s.Field("_addItem", &SFXMetaGameSounds::_addItem);
    s.Field("_selectItem", &SFXMetaGameSounds::_selectItem);
    s.Field("_notEnoughStars", &SFXMetaGameSounds::_notEnoughStars);
    s.Field("_rewardIntro", &SFXMetaGameSounds::_rewardIntro);
    s.Field("_rewardItem", &SFXMetaGameSounds::_rewardItem);
    s.Field("backgroundMusic", &SFXMetaGameSounds::backgroundMusic);
    s.Method("PlayBackgroundSound", &SFXMetaGameSounds::PlayBackgroundSound);
    s.Method("MusicIsOff", &SFXMetaGameSounds::MusicIsOff);
}

// A live instance keeps the slot; a later one leaves with its object.
void SFXMetaGameSounds::Awake() { stage::ClaimSingleInstance(Instance, this); }

void SFXMetaGameSounds::Start() {
    // Only the holder of the slot starts music, so a duplicate in the scene adds no second track.
    if (Instance.Get() == this) PlayBackgroundSound();
}

void SFXMetaGameSounds::PlayNewTaskSound() { SoundSwitches::PlayEffect(_newTaskSound); }
void SFXMetaGameSounds::PlayOpenMapSound() { SoundSwitches::PlayEffect(_openMap); }
void SFXMetaGameSounds::PlayCleaningSound() { SoundSwitches::PlayEffect(_cleaning); }
void SFXMetaGameSounds::PlayHammerSound() { SoundSwitches::PlayEffect(_hammer); }
void SFXMetaGameSounds::PlayScissorsSound() { SoundSwitches::PlayEffect(_scissors); }
void SFXMetaGameSounds::PlayStarsFlyingSound() { SoundSwitches::PlayEffect(_starsFlying); }
void SFXMetaGameSounds::PlayStarsSpentSound() { SoundSwitches::PlayEffect(_starsSpent); }
void SFXMetaGameSounds::PlayAddItemSound() { SoundSwitches::PlayEffect(_addItem); }
void SFXMetaGameSounds::PlaySelectItemSound() { SoundSwitches::PlayEffect(_selectItem); }
void SFXMetaGameSounds::PlayNotEnoughStarsSound() { SoundSwitches::PlayEffect(_notEnoughStars); }
void SFXMetaGameSounds::PlayRewardIntroSound() { SoundSwitches::PlayEffect(_rewardIntro); }
void SFXMetaGameSounds::PlayRewardItemSound() { SoundSwitches::PlayEffect(_rewardItem); }

void SFXMetaGameSounds::PlayBackgroundSound() {
    stage::AudioSource* music = backgroundMusic.Get();
    // Music that already runs is left alone, which makes the call harmless to repeat, for instance
    // after Start has begun it.
    if (music && SoundSwitches::IsMusicOn() && !music->IsPlaying()) music->Play();
}

void SFXMetaGameSounds::MusicIsOff() { SoundSwitches::Stop(backgroundMusic); }

stage::AudioSource* SFXMetaGameSounds::GetBackgroundMusic() const { return backgroundMusic.Get(); }

// Replaces the clip on the one voice source, so two lines cannot sound together through it. With
// the voice-over switch off it returns before touching the source, which keeps its earlier clip.
void SFXMetaGameSounds::PlayAudioClip(std::shared_ptr<stage::AudioClip> clip) {
    stage::AudioSource* voice = voiceover.Get();
    if (!voice || !SoundSwitches::IsVoiceoverOn()) return;
    voice->SetClip(std::move(clip));
    // Set on every play, so a loop flag left on the source cannot make a line repeat.
    voice->SetLoop(false);
    voice->Play();
}

// Works whatever the voice-over switch says, so a line can still be cut after the switch went off.
void SFXMetaGameSounds::StopAudioClip() { SoundSwitches::Stop(voiceover); }

stage::AudioSource* SFXMetaGameSounds::GetVoiceover() const { return voiceover.Get(); }

}  // namespace hog

STAGE_REGISTER_TYPE(hog::SFXMetaGameSounds, "SFXMetaGameSounds")
