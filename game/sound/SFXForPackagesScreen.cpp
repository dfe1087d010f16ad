/*
 * Sends the effects through SoundSwitches::PlayEffect, which reads the effects switch at the call,
 * and drives a single music source by the music switch. Awake claims the shared Instance slot and
 * Start reads it, so the claim has to come first. Callers that know only IMenuSounds reach the
 * same effects, two of them through forwarding names.
 */
#include "game/sound/SFXForPackagesScreen.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "game/sound/SoundSwitches.h"

namespace hog {

void SFXForPackagesScreen::Describe(stage::Schema<SFXForPackagesScreen>& s) {
    s.Field("chapterProgressSound", &SFXForPackagesScreen::chapterProgressSound);
    s.Field("clueFoundSound", &SFXForPackagesScreen::clueFoundSound);
    s.Field("rewardIntroSound", &SFXForPackagesScreen::rewardIntroSound);
    s.Field("rewardItemSound", &SFXForPackagesScreen::rewardItemSound);
    s.Field("playButtonSound", &SFXForPackagesScreen::playButtonSound);
    s.Field("refillingEnergySound", &SFXForPackagesScreen::refillingEnergySound);
    s.Field("unlockChapterSound", &SFXForPackagesScreen::unlockChapterSound);
    s.Field("backgroundMusic", &SFXForPackagesScreen::backgroundMusic);
    s.Method("PlayBackgroundSound", &SFXForPackagesScreen::PlayBackgroundSound);
    s.Method("MusicIsOff", &SFXForPackagesScreen::MusicIsOff);
}

// A live instance keeps the slot; a later one leaves with its object.
void SFXForPackagesScreen::Awake() { stage::ClaimSingleInstance(Instance, this); }

void SFXForPackagesScreen::Start() {
    // An instance that did not get the slot in Awake must not start a second copy of the music.
    if (Instance.Get() == this) PlayBackgroundSound();
}

void SFXForPackagesScreen::PlayChapterProgressSound() { SoundSwitches::PlayEffect(chapterProgressSound); }
void SFXForPackagesScreen::PlayClueFoundSound() { SoundSwitches::PlayEffect(clueFoundSound); }
void SFXForPackagesScreen::PlayRewardIntroSound() { SoundSwitches::PlayEffect(rewardIntroSound); }
void SFXForPackagesScreen::PlayRewardItemSound() { SoundSwitches::PlayEffect(rewardItemSound); }
void SFXForPackagesScreen::PlayButtonSound() { SoundSwitches::PlayEffect(playButtonSound); }
void SFXForPackagesScreen::PlayRefillingEnergySound() { SoundSwitches::PlayEffect(refillingEnergySound); }
void SFXForPackagesScreen::PlayUnlockChapterSound() { SoundSwitches::PlayEffect(unlockChapterSound); }

void SFXForPackagesScreen::PlayBackgroundSound() {
    stage::AudioSource* music = backgroundMusic.Get();
    // The IsPlaying check lets repeated calls leave running music where it is. With the switch off
    // nothing happens here; stopping is left to MusicIsOff.
    if (music && SoundSwitches::IsMusicOn() && !music->IsPlaying()) music->Play();
}

// Stops the source without reading or writing the switch, so a later PlayBackgroundSound plays
// again if the switch is on.
void SFXForPackagesScreen::MusicIsOff() { SoundSwitches::Stop(backgroundMusic); }

stage::AudioSource* SFXForPackagesScreen::GetBackgroundMusic() const { return backgroundMusic.Get(); }

}  // namespace hog

STAGE_REGISTER_TYPE(hog::SFXForPackagesScreen, "SFXForPackagesScreen")
