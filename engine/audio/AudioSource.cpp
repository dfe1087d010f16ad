/*
 * Plays a clip by moving a position in seconds forward with each game frame and adding the
 * matching samples to the mixer's buffer. LateUpdate steps the fade, mixes if anyone listens, then
 * advances, wraps or stops. The position moves by the mixer's frame count even when nothing is
 * mixed, so timing is the same without a device. MixInto resamples from the clip's rate to the
 * output rate.
 */
#include "engine/audio/AudioSource.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace stage {

// Restarts from the beginning even when already playing; with no clip or an empty one the source
// stays stopped.
void AudioSource::Play() {
    _position = 0;
    const auto sound = clip.Get();
    _playing = sound && sound->FrameCount() > 0;
}

void AudioSource::Stop() {
    _playing = false;
    _position = 0;
}

// The new clip does not start by itself; Play must follow.
void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
    clip.Set(std::move(c));
    _playing = false;
    _position = 0;
}

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    // A volume set directly cancels a running fade, which would otherwise overwrite it next frame.
    _fadeSpeed = 0;
}

void AudioSource::SetTime(float seconds) {
    const auto sound = clip.Get();
    const float length = sound ? sound->Length() : 0.0f;
    _position = (seconds >= 0 && seconds < length) ? double(seconds) : 0.0;
}

void AudioSource::FadeVolume(float target, float seconds) {
    _fadeTarget = std::clamp(target, 0.0f, 1.0f);
    if (seconds <= 0) {
        volume = _fadeTarget;
        _fadeSpeed = 0;
        return;
    }
    // From 0.8 to 0.2 over 3 seconds gives 0.2 per second; the sign comes from MoveTowards.
    _fadeSpeed = std::abs(_fadeTarget - volume) / seconds;
    if (_fadeSpeed == 0) volume = _fadeTarget;
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
    // Runs before the playing check, so a fade goes on while the source is silent, and in unscaled
    // time.
    if (_fadeSpeed > 0) {
        volume = Mathf::MoveTowards(volume, _fadeTarget, _fadeSpeed * Time::UnscaledDeltaTime());
        if (volume == _fadeTarget) _fadeSpeed = 0;
    }
    const auto sound = clip.Get();
    if (!_playing || !sound) return;
    const int frames = AudioMixer::FramesThisFrame();
    if (frames <= 0) return;
    const double step = 1.0 / AudioMixer::kOutputRate;
    if (AudioMixer::IsMixing()) MixInto(*sound, AudioMixer::FrameBuffer(), step);
    _position += frames * step;
    // Read after mixing, because decoding a damaged clip can shorten it.
    const double length = sound->Length();
    // Sums of frame steps fall a hair short of the exact length.
    if (_position >= length - 1e-7) {
        if (loop && length > 0) {
            // Keeps the overshoot: 2.003 in a 2-second clip continues at 0.003, so loops do not
            // drift.
            _position = std::fmod(_position, length);
        } else {
            Stop();
        }
    }
}

void AudioSource::MixInto(const AudioClip& sound, std::span<float> out, double step) {
    const double rate = sound.SampleRate();
    // The frames this mix reads, decoded first (a loop's wrap reads its start, decoded before);
    // a damaged clip learns its true end here.
    sound.Prepare(std::min(sound.FrameCount(), size_t((_position + double(out.size() / 2) * step) * rate) + 2));
    const size_t total = sound.FrameCount();
    const double length = sound.Length();
    // Decoding may have just emptied the clip, and the modulo below needs a total above zero.
    if (total == 0) return;
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
        double t = _position + double(i / 2) * step;
        if (t >= length) {
            if (!loop) break;
            t = std::fmod(t, length);
        }
        const double exact = t * rate;
        const size_t a = size_t(exact);
        // A loop blends its last frame into frame 0; otherwise the neighbour past the end reads as
        // 0.
        const size_t b = loop ? (a + 1) % total : a + 1;
        const float f = float(exact - double(a));
        // Adds to the buffer, since other sources share it. Position 10.25 takes three quarters of
        // frame 10 and one quarter of frame 11.
        out[i] += volume * (sound.Left(a) + (sound.Left(b) - sound.Left(a)) * f);
        out[i + 1] += volume * (sound.Right(a) + (sound.Right(b) - sound.Right(a)) * f);
    }
}


void AudioSource::Describe(Schema<AudioSource>& s) {
    s.Field("clip", &AudioSource::clip);
    s.Field("volume", &AudioSource::volume);
    s.Field("loop", &AudioSource::loop);
    s.Field("playOnEnable", &AudioSource::playOnEnable);
    s.Method("Play", &AudioSource::Play);
    s.Method("Stop", &AudioSource::Stop);
}

}  // namespace stage

STAGE_REGISTER_TYPE(stage::AudioSource, "AudioSource")
