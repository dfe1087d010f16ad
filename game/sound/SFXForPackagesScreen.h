#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/menus/IMenuSounds.h"

namespace stage {
class AudioSource;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The packages screen's sounds: the chapter cards' progress, clue and unlock effects, the play
// button, the energy refill and the reward box under the effects switch, and the menu music
// under the music switch. One per packages scene; others reach it through Instance.
class SFXForPackagesScreen : public stage::Component, public IMenuSounds {
public:
    static void Describe(stage::Schema<SFXForPackagesScreen>& s);

    static inline stage::Ref<SFXForPackagesScreen> Instance;

    void PlayChapterProgressSound() override;
    void PlayClueFoundSound() override;
    void PlayRewardIntroSound();
    void PlayRewardItemSound();
    void PlayButtonSound() override;
    void PlayRefillingEnergySound();
    void PlayUnlockChapterSound();
    // The packages screen's names for the same two effects.
    void PlayChapterUnlockSound() override { PlayUnlockChapterSound(); }
    void PlayEnergyRefillSound() override { PlayRefillingEnergySound(); }

    // With music on and the music not playing, plays it.
    void PlayBackgroundSound();
    void MusicIsOff();
    stage::AudioSource* GetBackgroundMusic() const;

protected:
    void Awake() override;
    void Start() override;

private:
    // Configuration
    stage::Ref<stage::AudioSource> chapterProgressSound;
    stage::Ref<stage::AudioSource> clueFoundSound;
    stage::Ref<stage::AudioSource> rewardIntroSound;
    stage::Ref<stage::AudioSource> rewardItemSound;
    stage::Ref<stage::AudioSource> playButtonSound;
    stage::Ref<stage::AudioSource> refillingEnergySound;
    stage::Ref<stage::AudioSource> unlockChapterSound;
    stage::Ref<stage::AudioSource> backgroundMusic;
};

}  // namespace hog
