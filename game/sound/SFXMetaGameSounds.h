#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class AudioSource;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The meta game's sounds: task, star, repair, cleaning, gardening and item effects and the
// reward box under the effects switch, the music under the music switch and the conversation
// voice under the voice-over switch. One per meta scene; others reach it through Instance.
class SFXMetaGameSounds : public stage::Component {
public:
    static void Describe(stage::Schema<SFXMetaGameSounds>& s);

    static inline stage::Ref<SFXMetaGameSounds> Instance;

    void PlayNewTaskSound();
    void PlayOpenMapSound();
    void PlayCleaningSound();
    void PlayHammerSound();
    void PlayScissorsSound();
    void PlayStarsFlyingSound();
    void PlayStarsSpentSound();
    void PlayAddItemSound();
    void PlaySelectItemSound();
    void PlayNotEnoughStarsSound();
    void PlayRewardIntroSound();
    void PlayRewardItemSound();

    // With music on and the music not playing, plays it.
    void PlayBackgroundSound();
    void MusicIsOff();
    // The conversation voice, under the voice-over switch.
    void PlayAudioClip(std::shared_ptr<stage::AudioClip> clip);
    void StopAudioClip();
    stage::AudioSource* GetVoiceover() const;
    stage::AudioSource* GetBackgroundMusic() const;

protected:
    void Awake() override;
    void Start() override;

private:
    // Configuration
    stage::Ref<stage::AudioSource> voiceover;
    stage::Ref<stage::AudioSource> _newTaskSound;
    stage::Ref<stage::AudioSource> _openMap;
    stage::Ref<stage::AudioSource> _cleaning;
    stage::Ref<stage::AudioSource> _hammer;
    stage::Ref<stage::AudioSource> _scissors;
    stage::Ref<stage::AudioSource> _starsFlying;
    stage::Ref<stage::AudioSource> _starsSpent;
    stage::Ref<stage::AudioSource> _addItem;
    stage::Ref<stage::AudioSource> _selectItem;
    stage::Ref<stage::AudioSource> _notEnoughStars;
    stage::Ref<stage::AudioSource> _rewardIntro;
    stage::Ref<stage::AudioSource> _rewardItem;
    stage::Ref<stage::AudioSource> backgroundMusic;
};

}  // namespace hog
