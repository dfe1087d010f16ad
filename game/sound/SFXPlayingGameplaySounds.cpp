/*
 * Runs the sounds of a played episode: short effects, background, ducking, a warning and a voice.
 * The background is either the music source or an ambient loop that PlayBackgroundSound builds
 * once from the chapter's data and then reuses; _ambientSource stays null until then, so the
 * methods that touch it check it first. Awake must claim Instance before Start, which plays the
 * background only for the holder. The end-dialog sounds first go through StopBackgroundMusic,
 * which changes volumes that last until they are set again.
 */
#include "game/sound/SFXPlayingGameplaySounds.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/flow/ChapterInfo.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackagesController.h"
#include "game/sound/SoundSwitches.h"

namespace hog {

void SFXPlayingGameplaySounds::Describe(stage::Schema<SFXPlayingGameplaySounds>& s) {
    s.Field("voiceover", &SFXPlayingGameplaySounds::voiceover);
    s.Field("backgroundMusic", &SFXPlayingGameplaySounds::backgroundMusic);
    s.Field("collectSound", &SFXPlayingGameplaySounds::collectSound);
    s.Field("wordAppearingSound", &SFXPlayingGameplaySounds::wordAppearingSound);
    s.Field("clickSound", &SFXPlayingGameplaySounds::clickSound);
    s.Field("severalWrongClickSound", &SFXPlayingGameplaySounds::severalWrongClickSound);
    s.Field("timeHintSound", &SFXPlayingGameplaySounds::timeHintSound);
    s.Field("magnifierHintSound", &SFXPlayingGameplaySounds::magnifierHintSound);
    s.Field("clueFoundDialogSound", &SFXPlayingGameplaySounds::clueFoundDialogSound);
    s.Field("timeUpDialogSound", &SFXPlayingGameplaySounds::timeUpDialogSound);
    s.Field("yourtimeIsUpSound", &SFXPlayingGameplaySounds::yourtimeIsUpSound);
    s.Field("victoryDialogSound", &SFXPlayingGameplaySounds::victoryDialogSound);
    s.Field("victoryDialogWithCoinsSound", &SFXPlayingGameplaySounds::victoryDialogWithCoinsSound);
    s.Field("wordUnlockSound", &SFXPlayingGameplaySounds::wordUnlockSound);
    s.Field("letterOpeningSound", &SFXPlayingGameplaySounds::letterOpeningSound);
    s.Field("letterShakingSound", &SFXPlayingGameplaySounds::letterShakingSound);
    s.Field("timeIsRunningOut", &SFXPlayingGameplaySounds::timeIsRunningOut);
    s.Field("toolUsed", &SFXPlayingGameplaySounds::toolUsed);
    // Registered as state, unlike the fields above, because PlayBackgroundSound fills it at run
    // time.
    s.State("ambientSoundObject", &SFXPlayingGameplaySounds::ambientSoundObject);
    s.Method("PlayBackgroundSound", &SFXPlayingGameplaySounds::PlayBackgroundSound);
    s.Method("MusicIsOff", &SFXPlayingGameplaySounds::MusicIsOff);
}

void SFXPlayingGameplaySounds::Awake() {
    stage::ClaimSingleInstance(Instance, this);
}

void SFXPlayingGameplaySounds::Start() {
    // A duplicate that lost the slot must not start music or build an ambient loop of its own.
    if (Instance.Get() != this) return;
    PlayBackgroundSound();
}

void SFXPlayingGameplaySounds::PlayCollectSound() { SoundSwitches::PlayEffect(collectSound); }
void SFXPlayingGameplaySounds::PlayWordAppearingSound() { SoundSwitches::PlayEffect(wordAppearingSound); }
void SFXPlayingGameplaySounds::PlayClickSound() { SoundSwitches::PlayEffect(clickSound); }
void SFXPlayingGameplaySounds::PlaySeveralWrongClickSound() { SoundSwitches::PlayEffect(severalWrongClickSound); }
void SFXPlayingGameplaySounds::PlayTimeHintSound() { SoundSwitches::PlayEffect(timeHintSound); }
void SFXPlayingGameplaySounds::PlayMagnifierHintSound() { SoundSwitches::PlayEffect(magnifierHintSound); }
void SFXPlayingGameplaySounds::PlayToolIsUsedSound() { SoundSwitches::PlayEffect(toolUsed); }
void SFXPlayingGameplaySounds::PlayWordUnlockSound() { SoundSwitches::PlayEffect(wordUnlockSound); }
// Lets other components, such as SoundsWhileVisibilityChanges, play their own source under the
// effects switch; a null source is skipped in PlayEffect.
void SFXPlayingGameplaySounds::PlaySound(stage::AudioSource* source) { SoundSwitches::PlayEffect(source); }
void SFXPlayingGameplaySounds::PlayLetterShakingSound() { SoundSwitches::PlayEffect(letterShakingSound); }

void SFXPlayingGameplaySounds::PlayLetterOpeningSound() {
    // The shaking is cut before the opening sound so that the two do not overlap. The stop does
    // not depend on the effects switch, so it also happens when the opening sound itself stays
    // silent.
    if (stage::AudioSource* shaking = letterShakingSound.Get(); shaking && shaking->IsPlaying()) shaking->Stop();
    SoundSwitches::PlayEffect(letterOpeningSound);
}

void SFXPlayingGameplaySounds::PlayClueFoundSound() {
    // Lowers the background before the effect, as the four methods below do too. The ducking does
    // not look at the effects switch, so it happens even when PlayEffect then plays nothing.
    StopBackgroundMusic();
    SoundSwitches::PlayEffect(clueFoundDialogSound);
}

void SFXPlayingGameplaySounds::PlayTimeUpSound() {
    StopBackgroundMusic();
    SoundSwitches::PlayEffect(timeUpDialogSound);
}

void SFXPlayingGameplaySounds::PlayYourTimeIsUpSound() {
    StopBackgroundMusic();
    SoundSwitches::PlayEffect(yourtimeIsUpSound);
}

void SFXPlayingGameplaySounds::PlayVictoryDialogSound() {
    StopBackgroundMusic();
    SoundSwitches::PlayEffect(victoryDialogSound);
}

void SFXPlayingGameplaySounds::PlayVictoryDialogWithCoinsSound() {
    StopBackgroundMusic();
    SoundSwitches::PlayEffect(victoryDialogWithCoinsSound);
}

// Builds the path from the current package and the chapter number, so it needs both a current
// package and a live LevelLoaderManager. If either is missing, or the chapter data does not load,
// the result is null and PlayBackgroundSound stays with the music.
std::shared_ptr<stage::AudioClip> SFXPlayingGameplaySounds::ChapterAmbient() const {
    const PackageInfo* package = PackagesController::Current();
    const LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
    if (!package || !flow) return nullptr;
    const auto chapter = stage::Resources::Load<ChapterInfo>(ContentPaths::ChapterInfoMaster(*package, flow->GetChapterNumber()));
    return chapter ? chapter->GetAmbientSound().Get() : nullptr;
}

void SFXPlayingGameplaySounds::PlayBackgroundSound() {
    stage::AudioSource* music = backgroundMusic.Get();
    stage::AudioSource* ambient = _ambientSource.Get();
    if (!SoundSwitches::IsMusicOn()) {
        if (music && music->IsPlaying()) {
            music->Stop();
            if (ambient) ambient->Stop();
        }
        return;
    }
    // Either source playing counts as a running background, so a repeated call neither restarts it
    // nor lays the music over the ambient loop.
    if ((music && music->IsPlaying()) || (ambient && ambient->IsPlaying())) return;
    // The music starts first as the fallback: it simply goes on if no ambient loop is found below,
    // and is stopped again once one plays.
    if (music) music->Play();
    if (ambient) {
        // The loop made for this scene plays again in place of the music.
        ambient->Play();
        if (music) music->Stop();
        return;
    }
    std::shared_ptr<stage::AudioClip> clip = ChapterAmbient();
    // Without a clip the music started above continues. An ambientSoundObject that still lives
    // also ends the call here, so a second loop object is not made beside it.
    if (!clip || ambientSoundObject.Get()) return;
    stage::Object* object = stage::Object::Create("AmbientSound", GetObject());
    ambientSoundObject = stage::Ref<stage::Object>(object);
    ambient = object->AddComponent<stage::AudioSource>();
    // Kept so that later calls take the short path above: after MusicIsOff, the next call with
    // music on replays this source and creates nothing.
    _ambientSource = stage::Ref<stage::AudioSource>(ambient);
    ambient->SetClip(std::move(clip));
    ambient->SetLoop(true);
    ambient->SetVolume(AMBIENT_VOLUME);
    ambient->Play();
    // Stopped last, once the loop is playing, so that only one of the two remains as background.
    if (music) music->Stop();
}

void SFXPlayingGameplaySounds::MusicIsOff() {
    SoundSwitches::Stop(backgroundMusic);
    SoundSwitches::Stop(_ambientSource);
}

// Despite the name, playing music is lowered, not stopped. The constants are volumes, not factors:
// a second call leaves the music at 0.5 instead of halving it to 0.25. When the music is not
// playing, an ambient loop made at 0.3 drops to 0.1. To raise the level again, a caller uses
// SetVolumeToBgMusic or SetVolumeToAmbient.
void SFXPlayingGameplaySounds::StopBackgroundMusic() {
    stage::AudioSource* music = backgroundMusic.Get();
    stage::AudioSource* ambient = _ambientSource.Get();
    if (music && music->IsPlaying()) {
        music->SetVolume(DUCKED_MUSIC_VOLUME);
        if (ambient) ambient->Stop();
    } else if (ambient) {
        ambient->SetVolume(DUCKED_AMBIENT_VOLUME);
    }
}

// Gives both sources the same value, so the ambient loop loses its own level of 0.3;
// SetVolumeToAmbient can set it apart afterwards.
void SFXPlayingGameplaySounds::SetVolumeToBgMusic(float volume) {
    if (stage::AudioSource* music = backgroundMusic.Get()) music->SetVolume(volume);
    SetVolumeToAmbient(volume);
}

void SFXPlayingGameplaySounds::SetVolumeToAmbient(float volume) {
    if (stage::AudioSource* ambient = _ambientSource.Get()) ambient->SetVolume(volume);
}

void SFXPlayingGameplaySounds::PlayAudioClip(std::shared_ptr<stage::AudioClip> clip) {
    stage::AudioSource* voice = voiceover.Get();
    // Checked before the clip is replaced, so with voice-over off the source keeps its earlier
    // clip.
    if (!voice || !SoundSwitches::IsVoiceoverOn()) return;
    voice->SetClip(std::move(clip));
    voice->SetLoop(false);
    voice->Play();
}

void SFXPlayingGameplaySounds::StopAudioClip() { SoundSwitches::Stop(voiceover); }

void SFXPlayingGameplaySounds::PlayTimeIsRunningOutSound(bool play) {
    stage::AudioSource* warning = timeIsRunningOut.Get();
    if (!warning) return;
    // Asking for the warning with effects off falls through to the other branch, so one that is
    // already sounding is stopped. With effects on, true calls Play even while it is playing.
    if (play && SoundSwitches::IsSoundOn()) {
        warning->Play();
    } else if (warning->IsPlaying()) {
        warning->Stop();
    }
}

stage::AudioSource* SFXPlayingGameplaySounds::GetBackgroundMusic() const { return backgroundMusic.Get(); }
stage::AudioSource* SFXPlayingGameplaySounds::GetAmbient() const { return _ambientSource.Get(); }
stage::AudioSource* SFXPlayingGameplaySounds::GetVoiceover() const { return voiceover.Get(); }
stage::AudioSource* SFXPlayingGameplaySounds::GetTimeIsRunningOut() const { return timeIsRunningOut.Get(); }

}  // namespace hog

STAGE_REGISTER_TYPE(hog::SFXPlayingGameplaySounds, "SFXPlayingGameplaySounds")
