#pragma once
#include <memory>

#include "engine/assets/AssetRef.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/menus/IDialogSounds.h"

namespace stage {
class AudioSource;
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The episode scene's sounds: every effect of the episode under the effects switch, the music
// or, in a chapter that has one, the chapter's ambient loop in its place (under the music
// switch), ducking under the end dialogs, the low-time warning loop and the conversation voice
// (under the voice-over switch). One per episode scene; others reach it through Instance.
class SFXPlayingGameplaySounds : public stage::Component, public IDialogSounds {
public:
    static void Describe(stage::Schema<SFXPlayingGameplaySounds>& s);

    static inline stage::Ref<SFXPlayingGameplaySounds> Instance;

    static constexpr float AMBIENT_VOLUME = 0.3f;
    static constexpr float DUCKED_MUSIC_VOLUME = 0.5f;
    static constexpr float DUCKED_AMBIENT_VOLUME = 0.1f;

    void PlayCollectSound();
    void PlayWordAppearingSound();
    void PlayClickSound();
    void PlaySeveralWrongClickSound();
    void PlayTimeHintSound();
    void PlayMagnifierHintSound();
    void PlayToolIsUsedSound();
    void PlayWordUnlockSound();
    void PlayClueFoundSound() override;
    void PlayTimeUpSound() override;
    void PlayYourTimeIsUpSound();
    void PlayVictoryDialogSound();
    void PlayVictoryDialogWithCoinsSound();
    void PlayLetterShakingSound();
    void PlayLetterOpeningSound();
    // Any source of the scene under the effects switch (cutscenes, minigames).
    void PlaySound(stage::AudioSource* source);

    void PlayBackgroundSound();
    void MusicIsOff();
    // Ducking: the music to half, the ambient stopped; or the ambient alone down to 0.1.
    void StopBackgroundMusic();
    void SetVolumeToBgMusic(float volume);
    void SetVolumeToAmbient(float volume);

    // The conversation voice, under the voice-over switch.
    void PlayAudioClip(std::shared_ptr<stage::AudioClip> clip);
    void StopAudioClip();
    // The low-time warning loop: on with true (and effects on), else off.
    void PlayTimeIsRunningOutSound(bool play);

    // Read back by tests and tools.
    stage::AudioSource* GetBackgroundMusic() const;
    stage::AudioSource* GetAmbient() const;
    stage::AudioSource* GetVoiceover() const;
    stage::AudioSource* GetTimeIsRunningOut() const;

protected:
    void Awake() override;
    void Start() override;

private:
    // The current chapter's ambient clip from its English data; none when it has no ambient.
    std::shared_ptr<stage::AudioClip> ChapterAmbient() const;

    // Configuration
    stage::Ref<stage::AudioSource> voiceover;
    stage::Ref<stage::AudioSource> backgroundMusic;
    stage::Ref<stage::AudioSource> collectSound;
    stage::Ref<stage::AudioSource> wordAppearingSound;
    stage::Ref<stage::AudioSource> clickSound;
    stage::Ref<stage::AudioSource> severalWrongClickSound;
    stage::Ref<stage::AudioSource> timeHintSound;
    stage::Ref<stage::AudioSource> magnifierHintSound;
    stage::Ref<stage::AudioSource> clueFoundDialogSound;
    stage::Ref<stage::AudioSource> timeUpDialogSound;
    stage::Ref<stage::AudioSource> yourtimeIsUpSound;
    stage::Ref<stage::AudioSource> victoryDialogSound;
    stage::Ref<stage::AudioSource> victoryDialogWithCoinsSound;
    stage::Ref<stage::AudioSource> wordUnlockSound;
    stage::Ref<stage::AudioSource> letterOpeningSound;
    stage::Ref<stage::AudioSource> letterShakingSound;
    stage::Ref<stage::AudioSource> timeIsRunningOut;
    stage::Ref<stage::AudioSource> toolUsed;
    // Set in code when the chapter has an ambient loop (at most once per scene).
    stage::Ref<stage::Object> ambientSoundObject;
    stage::Ref<stage::AudioSource> _ambientSource;
};

}  // namespace hog
