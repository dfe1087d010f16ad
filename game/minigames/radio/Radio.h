#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/radio/Wave.h"

namespace stage {
class AudioSource;
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class RollerSpinAnimation;

// The old radio: a band button and the tuning knob move the dial's needle over three bands.
// Off station it hisses and sweeps, near one the music comes through the static, on it the
// music plays clearly with dancing notes. The AM and FM stations each bring a short
// conversation the first time; the third band's station wins, and after the end conversation
// the notes are handed over. A second knob sets the volume.
class Radio : public Minigame {
public:
    static void Describe(stage::Schema<Radio>& s);

    static constexpr float NEEDLE_PER_DEGREE = 0.001f;
    static constexpr float NEEDLE_LIMIT = 2.0f;
    static constexpr float ON_STATION = 0.1f;
    static constexpr float NEAR_STATION = 0.3f;
    static constexpr float VOLUME_PER_DEGREE = 0.001f;
    static constexpr float MAX_MUSIC_VOLUME = 0.2f;
    static constexpr float BACKGROUND_MUSIC_VOLUME = 0.01f;
    static constexpr float AM_STATION = 0.0f;
    static constexpr float FM_STATION = 1.5f;
    static constexpr float RADIO_ST_STATION = 0.5f;

    void TuneWave();
    void TuneVolume();
    void OnRadioButtonClicked();
    // Plays the clip on the source from the time (from its start when the time lies outside it).
    static void PlayClip(stage::AudioSource* source, const std::shared_ptr<stage::AudioClip>& clip, float time);
    void ActivateNotesAnimation(bool on);
    static void BlockAllTouches(bool block);
    void Win();
    void SkipMinigame() { Win(); }

    float GetNeedle() const;
    bool IsWon() const { return _win; }
    bool AreNotesRunning() const { return _notesRunning; }
    // The band being listened to, or null.
    const Wave* GetCurrentWave() const;
    const Wave* GetWave(WaveNames band) const;
    stage::AudioSource* GetTuneSource() const { return _tuneSource.Get(); }
    stage::AudioSource* GetMusicSource() const { return _musicSource.Get(); }
    RollerSpinAnimation* GetTuneRoller() const { return _tuneRoller.Get(); }
    RollerSpinAnimation* GetVolumeRoller() const { return _volumeRoller.Get(); }
    const std::string& DialogIdOf(WaveNames band) const { return band == WaveNames::AM ? _kaqavikDialogId : _bachDialogId; }
    bool IsTuneClip(const stage::AudioSource* source) const;
    bool IsStaticClip(const stage::AudioSource* source) const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Listen(bool on);
    void SetNeedle(float x);
    void SetLightning(bool shown);
    stage::Routine NotesAnimation();
    void HandOver();

    // Configuration
    stage::Ref<stage::Object> _minigame;
    stage::Ref<stage::Object> _notes;
    stage::Ref<RollerSpinAnimation> _volumeRoller;
    stage::Ref<RollerSpinAnimation> _tuneRoller;
    stage::Ref<stage::Object> _arrow;
    stage::Ref<stage::Object> _rightNotes;
    stage::Ref<stage::Object> _leftNotes;
    stage::Ref<stage::Object> _lightning;
    stage::Ref<stage::AudioSource> _tuneSource;
    stage::Ref<stage::AudioSource> _musicSource;
    stage::Ref<stage::AudioSource> _buttonsSource;
    stage::AssetRef<stage::AudioClip> _tuneClip;
    stage::AssetRef<stage::AudioClip> _staticTuneClip;
    stage::AssetRef<stage::AudioClip> _jazzClip;
    stage::AssetRef<stage::AudioClip> _bachClip;
    stage::AssetRef<stage::AudioClip> _kaqavikClip;

    // Run-time state
    std::vector<Wave> _waves;
    int _currentWave = -1;
    float _musicClipLastTime = 0;
    bool _win = false;
    bool _notesRunning = false;
    stage::RoutineHandle _notesAnimation;
    std::string _kaqavikDialogId = "/Conversations/Part_2/Chapter_18/Cutscene/Chapter_18_Episode_4_2";
    std::string _bachDialogId = "/Conversations/Part_2/Chapter_18/Cutscene/Chapter_18_Episode_4_3";
    // The episode's music and ambience as they were, given back with the prize.
    float _backgroundMusicVolume = -1;
    float _ambientVolume = -1;
};

}  // namespace hog
