/*
 * Runs a radio puzzle in which the needle position and the pressed band decide what is heard. Knob
 * and button callbacks lead to TuneWave, which moves the needle, measures its distance to the
 * band's station and switches two audio sources between noise and music. Start must fill _waves
 * before a band can be chosen, and _currentWave is an index into it. _notesRunning doubles as the
 * mark that the needle is already on station. Win stops further tuning, and HandOver runs from the
 * EndMinigame callback to restore the volumes and give the prize.
 */
#include "game/minigames/radio/Radio.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "game/minigames/radio/RadioButton.h"
#include "game/minigames/radio/RollerSpinAnimation.h"
#include "game/sound/SFXPlayingGameplaySounds.h"
#include "game/sound/SoundSwitches.h"
#include "game/story/DialogSystemController.h"

namespace hog {

namespace {

void SetShown(const stage::Ref<stage::Object>& o, bool shown) {
    if (stage::Object* object = o.Get()) object->SetActive(shown);
}

}  // namespace

// _waves is not listed: Start rebuilds it, so the order there must keep matching the index held in
// _currentWave.
void Radio::Describe(stage::Schema<Radio>& s) {
    s.Field("_minigame", &Radio::_minigame);
    s.Field("_notes", &Radio::_notes);
    s.Field("_volumeRoller", &Radio::_volumeRoller);
    s.Field("_tuneRoller", &Radio::_tuneRoller);
    s.Field("_arrow", &Radio::_arrow);
    s.Field("_rightNotes", &Radio::_rightNotes);
    s.Field("_leftNotes", &Radio::_leftNotes);
    s.Field("_lightning", &Radio::_lightning);
    s.Field("_tuneSource", &Radio::_tuneSource);
    s.Field("_musicSource", &Radio::_musicSource);
    s.Field("_buttonsSource", &Radio::_buttonsSource);
    s.Field("_tuneClip", &Radio::_tuneClip);
    s.Field("_staticTuneClip", &Radio::_staticTuneClip);
    s.Field("_jazzClip", &Radio::_jazzClip);
    s.Field("_bachClip", &Radio::_bachClip);
    s.Field("_kaqavikClip", &Radio::_kaqavikClip);
    s.State("_currentWave", &Radio::_currentWave);
    s.State("_musicClipLastTime", &Radio::_musicClipLastTime);
    s.State("_win", &Radio::_win);
    s.State("_notesRunning", &Radio::_notesRunning);
    s.State("_kaqavikDialogId", &Radio::_kaqavikDialogId);
    s.State("_bachDialogId", &Radio::_bachDialogId);
    s.Method("TuneWave", &Radio::TuneWave);
    s.Method("Win", &Radio::Win);
    s.Method("SkipMinigame", &Radio::SkipMinigame);
}

// Reads the needle from the arrow's local x, the one place its position is kept; without an arrow
// it counts as 0.
float Radio::GetNeedle() const {
    const stage::Object* arrow = _arrow.Get();
    return arrow ? arrow->GetTransform().GetLocalPosition().x : 0.0f;
}

void Radio::SetNeedle(float x) {
    stage::Object* arrow = _arrow.Get();
    if (!arrow) return;
    stage::Vec3 at = arrow->GetTransform().GetLocalPosition();
    at.x = x;
    arrow->GetTransform().SetLocalPosition(at);
}

// Null while no band has been chosen (-1) and for an index outside _waves, which includes the time
// before Start.
const Wave* Radio::GetCurrentWave() const {
    if (_currentWave < 0 || size_t(_currentWave) >= _waves.size()) return nullptr;
    return &_waves[size_t(_currentWave)];
}

const Wave* Radio::GetWave(WaveNames band) const {
    for (const Wave& wave : _waves) {
        if (wave.RadioWave == band) return &wave;
    }
    return nullptr;
}

// The test for a null clip matters: a source without a clip would otherwise match a _tuneClip that
// resolves to null.
bool Radio::IsTuneClip(const stage::AudioSource* source) const {
    return source && source->GetClip() && source->GetClip() == _tuneClip.Get();
}

bool Radio::IsStaticClip(const stage::AudioSource* source) const {
    return source && source->GetClip() && source->GetClip() == _staticTuneClip.Get();
}

void Radio::Start() {
    _waves = {Wave{WaveNames::AM, _kaqavikClip.Get(), AM_STATION, false},
              Wave{WaveNames::FM, _bachClip.Get(), FM_STATION, false},
              Wave{WaveNames::RadioST, _jazzClip.Get(), RADIO_ST_STATION, false}};
    BlockAllTouches(false);
    if (SFXPlayingGameplaySounds* sounds = SFXPlayingGameplaySounds::Instance.Get()) {
        // The volumes are read before the background music is turned down, since HandOver puts
        // these values back. They stay at -1 when there is nothing to read.
        if (const stage::AudioSource* music = sounds->GetBackgroundMusic()) _backgroundMusicVolume = music->GetVolume();
        if (const stage::AudioSource* ambient = sounds->GetAmbient()) _ambientVolume = ambient->GetVolume();
        sounds->SetVolumeToBgMusic(BACKGROUND_MUSIC_VOLUME);
    }
    stage::Ref<Radio> self(this);
    BeginMinigame([self] {
        if (Radio* radio = self.Get()) radio->Win();
    });
}

void Radio::OnEnable() { Listen(true); }

void Radio::OnDisable() { Listen(false); }

void Radio::OnDestroy() {
    Listen(false);
    Minigame::OnDestroy();
}

// Sets or clears all callbacks together. They look the radio up through a Ref and do nothing when
// it is gone. The two RadioButton callbacks are static, a single slot shared by all buttons, so a
// new assignment replaces the earlier listener.
void Radio::Listen(bool on) {
    stage::Ref<Radio> self(on ? this : nullptr);
    auto tune = [self] {
        if (Radio* radio = self.Get()) radio->TuneWave();
    };
    if (RollerSpinAnimation* volume = _volumeRoller.Get()) {
        volume->OnRollerSpin = on ? std::function<void()>([self] {
            if (Radio* radio = self.Get()) radio->TuneVolume();
        })
                                  : nullptr;
    }
    if (RollerSpinAnimation* knob = _tuneRoller.Get()) {
        knob->OnRollerSpin = on ? std::function<void()>(tune) : nullptr;
        knob->OnRollerMouseUp = on ? std::function<void()>(tune) : nullptr;
    }
    RadioButton::OnButtonRealease = on ? std::function<void()>(tune) : nullptr;
    RadioButton::OnButtonClick = on ? std::function<void()>([self] {
        if (Radio* radio = self.Get()) radio->OnRadioButtonClicked();
    })
                                    : nullptr;
}

// Both flags are static and reach beyond this radio, so each block needs a matching unblock: after
// a conversation, or in HandOver.
void Radio::BlockAllTouches(bool block) {
    RollerSpinAnimation::BlockTouches = block;
    RadioButton::SelectionBlocked = block;
}

// With sound switched off the clip and position are still set, but the source is not started.
void Radio::PlayClip(stage::AudioSource* source, const std::shared_ptr<stage::AudioClip>& clip, float time) {
    if (!source) return;
    if (source->GetClip() != clip) source->SetClip(clip);
    if (SoundSwitches::IsSoundOn()) source->Play();
    source->SetTime(time);
}

// The previously pressed button has already been released by now, and its callback ran TuneWave
// with no band pressed, which cleared _notesRunning. The new band can therefore go through the
// on-station steps from the beginning.
void Radio::OnRadioButtonClicked() {
    SoundSwitches::PlayEffect(_buttonsSource);
    const RadioButton* pressed = RadioButton::PressedButton.Get();
    if (!pressed) return;
    const Wave* current = GetCurrentWave();
    if (!current || current->RadioWave != pressed->GetWave()) {
        for (size_t i = 0; i < _waves.size(); ++i) {
            if (_waves[i].RadioWave == pressed->GetWave()) _currentWave = int(i);
        }
    }
    if (stage::AudioSource* music = _musicSource.Get()) {
        music->SetTime(0);
        music->Stop();
    }
    // Without this reset the new band's clip would resume at the position saved for the old one.
    _musicClipLastTime = 0;
    TuneWave();
}

void Radio::TuneVolume() {
    if (_win) return;
    const RollerSpinAnimation* knob = _volumeRoller.Get();
    if (!knob) return;
    // A positive turn lowers the volume. A turn of -100 degrees adds 0.1, so music at 0.15 would
    // reach 0.25 and is held at 0.2.
    const float delta = knob->GetRotationDelta() * VOLUME_PER_DEGREE;
    if (stage::AudioSource* tune = _tuneSource.Get()) tune->SetVolume(std::clamp(tune->GetVolume() - delta, 0.0f, 1.0f));
    if (stage::AudioSource* music = _musicSource.Get()) {
        music->SetVolume(std::clamp(music->GetVolume() - delta, 0.0f, MAX_MUSIC_VOLUME));
    }
}

void Radio::TuneWave() {
    if (_win) return;
    stage::AudioSource* tune = _tuneSource.Get();
    stage::AudioSource* music = _musicSource.Get();
    const RollerSpinAnimation* knob = _tuneRoller.Get();
    const bool rolling = knob && knob->IsRolling();
    // Taken before any source is touched, so the branches below see whether music was playing on
    // entry.
    const bool musicPlaying = music && music->IsPlaying();
    // A sweep clip hands its playback time to the static; any other clip starts the static at 0.
    if (!rolling && !musicPlaying && tune) {
        // The sweep settles into steady static where it stopped.
        PlayClip(tune, _staticTuneClip.Get(), IsTuneClip(tune) ? tune->GetTime() : 0.0f);
    }
    const float delta = knob ? knob->GetRotationDelta() : 0.0f;
    // A turn of 500 degrees moves the needle 0.5 to the left. From 1.9 a turn of -200 would give
    // 2.1 and stops at 2.0.
    const float x = std::clamp(GetNeedle() - delta * NEEDLE_PER_DEGREE, -NEEDLE_LIMIT, NEEDLE_LIMIT);
    SetNeedle(x);

    if (!RadioButton::PressedButton.Get() || _currentWave < 0 || size_t(_currentWave) >= _waves.size()) {
        ActivateNotesAnimation(false);
        return;
    }
    Wave& wave = _waves[size_t(_currentWave)];
    // For the FM station at 1.5, a needle at 1.45 is on station, 1.3 is near and 1.0 is off.
    const float distance = std::abs(x - wave.ArrowXPosition);
    if (distance < ON_STATION) {
        // Already on station: going on would restart the clip with every small turn of the knob.
        if (_notesRunning) return;
        SetLightning(false);
        ActivateNotesAnimation(true);
        // RadioST has no conversation of its own here because reaching it wins. For the others
        // WasShown limits the conversation to the first visit, and touches stay blocked until its
        // callback runs.
        if (!wave.WasShown && wave.RadioWave != WaveNames::RadioST) {
            BlockAllTouches(true);
            ShowMessageConversation(DialogIdOf(wave.RadioWave), nullptr, [] { BlockAllTouches(false); });
            wave.WasShown = true;
        }
        if (tune) tune->Stop();
        PlayClip(music, wave.Clip, music ? music->GetTime() : 0.0f);
        if (wave.RadioWave == WaveNames::RadioST) {
            DialogSystemController* story = DialogSystemController::Instance.Get();
            if (story && DialogSystemController::isConversationShows) story->OnConversetionCompleted();
            Win();
        }
        return;
    }
    if (distance < NEAR_STATION) {
        const bool tunePlaying = tune && tune->IsPlaying();
        // Static and music already sound together, so nothing needs to change while the needle
        // stays in this range.
        if (musicPlaying && tunePlaying) return;
        ActivateNotesAnimation(false);
        SetLightning(true);
        if (tune) {
            tune->SetVolume(1);
            PlayClip(tune, _staticTuneClip.Get(), 0);
        }
        if (music) {
            // Coming from the station the music carries on where it is; coming from farther out it
            // resumes at the saved time.
            PlayClip(music, wave.Clip, musicPlaying ? music->GetTime() : _musicClipLastTime);
            _musicClipLastTime = music->GetTime();
        }
        return;
    }
    ActivateNotesAnimation(false);
    SetLightning(true);
    const bool tunePlaying = tune && tune->IsPlaying();
    // Switches to the sweep when the knob turns during static, or when the noise source is silent.
    // A sweep already playing is left alone, and so is static while the knob rests.
    if (tune && ((IsStaticClip(tune) && tunePlaying && rolling) || !tunePlaying)) {
        tune->SetVolume(1);
        PlayClip(tune, _tuneClip.Get(), tune->GetTime());
        if (music) {
            // The time is read before Stop, for the near-station branch to resume from.
            _musicClipLastTime = music->GetTime();
            music->Stop();
        }
    }
}

void Radio::SetLightning(bool shown) { SetShown(_lightning, shown); }

void Radio::ActivateNotesAnimation(bool on) {
    if (!on) {
        if (!_notesRunning) return;
        _notesRunning = false;
        // The routine may still be waiting to show the left notes; stopping it keeps them from
        // appearing after both are hidden.
        if (stage::RoutineScheduler::IsRunning(_notesAnimation)) StopRoutine(_notesAnimation);
        _notesAnimation = {};
        SetShown(_rightNotes, false);
        SetShown(_leftNotes, false);
        return;
    }
    if (_notesRunning) return;
    _notesRunning = true;
    _notesAnimation = StartRoutine(NotesAnimation());
}

// Shows the left notes half a clip after the right ones so the two move out of step: a 2 second
// clip gives a 1 second wait. Without an animator the wait is 0.
stage::Routine Radio::NotesAnimation() {
    SetShown(_rightNotes, true);
    const stage::Object* right = _rightNotes.Get();
    const stage::Animator* animator = right ? right->GetComponent<stage::Animator>() : nullptr;
    const float half = animator ? animator->GetCurrentClipLength() / 2 : 0.0f;
    co_await stage::Wait(half);
    SetShown(_leftNotes, true);
}

// Reached from tuning, from skipping and from the callback given to BeginMinigame. _win is tested
// first, so a repeated call does not get to BeginCompletion.
void Radio::Win() {
    if (_win || !BeginCompletion()) return;
    _win = true;
    BlockAllTouches(true);
    HideConversationPanel();
    stage::Ref<Radio> self(this);
    EndMinigame([self] {
        if (Radio* radio = self.Get()) radio->HandOver();
    });
}

void Radio::HandOver() {
    stage::AudioSource* music = _musicSource.Get();
    if (music) music->FadeVolume(0, 0.5f);
    if (SFXPlayingGameplaySounds* sounds = SFXPlayingGameplaySounds::Instance.Get()) {
        // A negative value means Start found no volume to save, so the current one is left as it
        // is.
        if (_backgroundMusicVolume >= 0) {
            if (stage::AudioSource* bg = sounds->GetBackgroundMusic()) bg->SetVolume(_backgroundMusicVolume);
        }
        if (_ambientVolume >= 0) sounds->SetVolumeToAmbient(_ambientVolume);
    }
    BlockAllTouches(false);
    // Falls back to the radio's own object when no _minigame is configured.
    stage::Object* root = _minigame.Get() ? _minigame.Get() : GetObject();
    if (stage::Object* notes = _notes.Get()) notes->SetActive(true);
    HandOverPrize(root, _notes.Get());
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::Radio, "Radio")
