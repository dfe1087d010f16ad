#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace stage {

void AudioSource::Play() {
    _position = 0;
    _playing = clip != nullptr && clip->FrameCount() > 0;
}

void AudioSource::Stop() {
    _playing = false;
    _position = 0;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
    clip = std::move(c);
    _playing = false;
    _position = 0;
}

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    _fadeSpeed = 0;
}

void AudioSource::SetTime(float seconds) {
    const float length = clip ? clip->Length() : 0.0f;
    _position = (seconds >= 0 && seconds < length) ? double(seconds) : 0.0;
}

void AudioSource::FadeVolume(float target, float seconds) {
    _fadeTarget = std::clamp(target, 0.0f, 1.0f);
    if (seconds <= 0) {
        volume = _fadeTarget;
        _fadeSpeed = 0;
        return;
    }
    _fadeSpeed = std::abs(_fadeTarget - volume) / seconds;
    if (_fadeSpeed == 0) volume = _fadeTarget;
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
    if (_fadeSpeed > 0) {
        volume = Mathf::MoveTowards(volume, _fadeTarget, _fadeSpeed * Time::UnscaledDeltaTime());
        if (volume == _fadeTarget) _fadeSpeed = 0;
    }
    if (!_playing || !clip) return;
    const int frames = AudioMixer::FramesThisFrame();
    if (frames <= 0) return;
    const double step = 1.0 / AudioMixer::kOutputRate;
    if (AudioMixer::IsMixing()) MixInto(AudioMixer::FrameBuffer(), step);
    _position += frames * step;
    const double length = clip->Length();
    // Sums of frame steps fall a hair short of the exact length.
    if (_position >= length - 1e-7) {
        if (loop && length > 0) {
            _position = std::fmod(_position, length);
        } else {
            Stop();
        }
    }
}

void AudioSource::MixInto(std::span<float> out, double step) {
    const double rate = clip->SampleRate();
    const size_t total = clip->FrameCount();
    const double length = clip->Length();
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
        double t = _position + double(i / 2) * step;
        if (t >= length) {
            if (!loop) break;
            t = std::fmod(t, length);
        }
        const double exact = t * rate;
        const size_t a = size_t(exact);
        const size_t b = loop ? (a + 1) % total : a + 1;
        const float f = float(exact - double(a));
        out[i] += volume * (clip->Left(a) + (clip->Left(b) - clip->Left(a)) * f);
        out[i + 1] += volume * (clip->Right(a) + (clip->Right(b) - clip->Right(a)) * f);
    }
}

}  // namespace stage
